#include "platform/navigation/NavMesh.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshImpl.h"

namespace hh {

namespace {

// The largest grid side one mesh is baked on; beyond it memory and time grow out of hand.
constexpr int kMaxGridSide = 4096;

struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

bool ValidSettings(const NavBuildSettings& s, std::string& error) {
    auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0; };
    if (!positive(s._cellSize) || !positive(s._cellHeight)) {
        error = "cell size and cell height must be greater than 0";
    } else if (!positive(s._agentHeight)) {
        error = "agent height must be greater than 0";
    } else if (!nonNegative(s._agentRadius) || !nonNegative(s._agentMaxClimb) ||
               !nonNegative(s._minRegionArea)) {
        error = "agent radius, climb and minimum region area must not be negative";
    } else if (!(s._agentMaxSlope >= 0 && s._agentMaxSlope < 90)) {
        error = "agent slope must be from 0 up to (not including) 90 degrees";
    } else {
        return true;
    }
    return false;
}

bool ValidGeometry(const NavGeometry& g, std::string& error) {
    const std::vector<int>& indices = g.Indices();
    const int vertexCount = int(g.Vertices().size());
    for (int index : indices) {
        if (index < 0 || index >= vertexCount) {
            error = "a triangle names a vertex that does not exist";
            return false;
        }
    }
    for (const Vec3& v : g.Vertices()) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            error = "a vertex is not a finite point";
            return false;
        }
    }
    bool anyWalkable = false;
    for (uint8_t w : g.Walkable())
        anyWalkable = anyWalkable || w != 0;
    if (!anyWalkable) {
        error = "there is no walkable ground";
        return false;
    }
    return true;
}

// Walkable triangles facing up or down within the slope limit are ground; the rest block.
std::vector<unsigned char> TriangleAreas(const NavGeometry& g, float maxSlopeDegrees) {
    const float minUp = std::cos(maxSlopeDegrees * math::kDeg2Rad);
    const auto& v = g.Vertices();
    const auto& idx = g.Indices();
    std::vector<unsigned char> areas(g.TriangleCount(), RC_NULL_AREA);
    for (size_t t = 0; t < areas.size(); ++t) {
        if (!g.Walkable()[t])
            continue;
        const Vec3 a = v[size_t(idx[t * 3])];
        const Vec3 n = glm::cross(v[size_t(idx[t * 3 + 1])] - a, v[size_t(idx[t * 3 + 2])] - a);
        const float length = glm::length(n);
        if (length > 0 && std::abs(n.y) / length > minUp)
            areas[t] = RC_WALKABLE_AREA;
    }
    return areas;
}

}  // namespace

NavMesh::Impl::~Impl() {
    dtFreeNavMesh(_mesh);
}

NavMesh::NavMesh() : _impl(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::Bake(const NavGeometry& geometry,
                                       const NavBuildSettings& settings, std::string& error) {
    const auto started = std::chrono::steady_clock::now();
    if (!ValidSettings(settings, error) || !ValidGeometry(geometry, error))
        return nullptr;

    const float* verts = &geometry.Vertices()[0].x;
    const int vertexCount = int(geometry.Vertices().size());
    const int triangleCount = int(geometry.TriangleCount());

    rcConfig cfg{};
    cfg.cs = settings._cellSize;
    cfg.ch = settings._cellHeight;
    cfg.walkableSlopeAngle = settings._agentMaxSlope;
    cfg.walkableHeight = int(std::ceil(settings._agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(settings._agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(settings._agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = int(settings._minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = int(20.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, vertexCount, cfg.bmin, cfg.bmax);
    // Room above the highest surface for the agent to stand in.
    cfg.bmax[1] += settings._agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width > kMaxGridSide || cfg.height > kMaxGridSide) {
        error = "the level is too large for one navigation mesh at this cell size (" +
                std::to_string(cfg.width) + " x " + std::to_string(cfg.height) + " cells)";
        return nullptr;
    }
    if (cfg.width < 1 || cfg.height < 1) {
        error = "the walkable ground has no area";
        return nullptr;
    }

    rcContext ctx(false);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        error = "out of memory for the height field";
        return nullptr;
    }
    const std::vector<unsigned char> areas = TriangleAreas(geometry, cfg.walkableSlopeAngle);
    if (!rcRasterizeTriangles(&ctx, verts, vertexCount, geometry.Indices().data(), areas.data(),
                              triangleCount, *solid, cfg.walkableClimb)) {
        error = "the geometry could not be rasterized";
        return nullptr;
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
        error = "out of memory for the compact height field";
        return nullptr;
    }
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact) ||
        !rcBuildDistanceField(&ctx, *compact) ||
        !rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "the walkable regions could not be built";
        return nullptr;
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        error = "the region outlines could not be built";
        return nullptr;
    }
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
        error = "the polygons could not be built (too many vertices for one mesh?)";
        return nullptr;
    }
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail)) {
        error = "the surface heights could not be sampled";
        return nullptr;
    }
    if (polys->npolys == 0) {
        error = "no ground is wide and high enough for the agent";
        return nullptr;
    }
    for (int i = 0; i < polys->npolys; ++i) {
        polys->flags[i] = kNavPolyWalk;
        polys->areas[i] = kNavAreaGround;
    }

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = settings._agentHeight;
    params.walkableRadius = settings._agentRadius;
    params.walkableClimb = settings._agentMaxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "the navigation mesh data could not be created (too many vertices for one mesh?)";
        return nullptr;
    }
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->_impl->_mesh = dtAllocNavMesh();
    if (!mesh->_impl->_mesh ||
        dtStatusFailed(mesh->_impl->_mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        // The tile data is only owned by the mesh once init has taken it.
        dtFree(data);
        error = "the navigation mesh could not be initialised";
        return nullptr;
    }
    mesh->_settings = settings;
    mesh->_polygonCount = polys->npolys;
    mesh->_boundsMin = Vec3(polys->bmin[0], polys->bmin[1], polys->bmin[2]);
    mesh->_boundsMax = Vec3(polys->bmax[0], polys->bmax[1], polys->bmax[2]);
    mesh->_bakeMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    return mesh;
}

}  // namespace hh
