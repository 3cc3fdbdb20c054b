/*
 * Bakes a triangle list into a Detour navigation mesh with Recast. `Bake` checks the input, then
 * voxelizes the triangles, keeps the ground the agent fits on, splits it into regions, outlines
 * those as polygons and packs them into tile data for Detour. Each step relies on the one before,
 * and the first that fails stops the bake with null and a message in `error`. Recast's
 * intermediate results are held by smart pointers, so an early return frees them.
 */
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

// Each Recast type has its own free function. The overloads let the compiler pick the right one,
// so a single deleter serves them all.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Reports only the first problem found. Cell sizes must be above 0 because `MakeConfig` divides by
// them, while a radius, climb or region area of 0 is allowed.
bool ValidSettings(const NavBuildSettings& s, std::string& error) {
    auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0; };
    if (!positive(s._cellSize) || !positive(s._cellHeight)) {
        error = "cell size and cell height must be greater than 0";
    } else if (!positive(s._agentHeight)) {
        error = "agent height must be greater than 0";
    } else if (!nonNegative(s._agentRadius) || !nonNegative(s._agentMaxClimb) ||
               !nonNegative(s._minRegionArea)) {
        // The slope test above is written as a negated range so that NaN, which fails every
        // comparison, is refused as well.
        error = "agent radius, climb and minimum region area must not be negative";
    } else if (!(s._agentMaxSlope >= 0 && s._agentMaxSlope < 90)) {
        error = "agent slope must be from 0 up to (not including) 90 degrees";
    } else {
        return true;
    }
    return false;
}

// Run before anything reads vertices through the indices. It catches the -1 entries that
// `NavGeometry` stores for bad or leftover indices.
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
    // Empty geometry ends here too. Passing this test means there is a triangle with valid
    // indices, hence at least one vertex, which later code relies on when it takes the first one.
    if (!anyWalkable) {
        error = "there is no walkable ground";
        return false;
    }
    return true;
}

// Walkable triangles facing up or down within the slope limit are ground; the rest block.
std::vector<unsigned char> TriangleAreas(const NavGeometry& g, float maxSlopeDegrees) {
    // The upward part of a unit normal is the cosine of the slope: 45 degrees gives about 0.707.
    // Flat ground has 1 and passes, a wall has 0 and does not.
    const float minUp = std::cos(maxSlopeDegrees * math::kDeg2Rad);
    const auto& v = g.Vertices();
    const auto& idx = g.Indices();
    std::vector<unsigned char> areas(g.TriangleCount(), RC_NULL_AREA);
    for (size_t t = 0; t < areas.size(); ++t) {
        if (!g.Walkable()[t])
            continue;
        const Vec3 a = v[size_t(idx[t * 3])];
        const Vec3 n = glm::cross(v[size_t(idx[t * 3 + 1])] - a, v[size_t(idx[t * 3 + 2])] - a);
        // A triangle with no area has a normal of length 0. It stays blocking, and the length test
        // comes first so that nothing is divided by zero.
        const float length = glm::length(n);
        // The absolute value makes the winding order irrelevant.
        if (length > 0 && std::abs(n.y) / length > minUp)
            areas[t] = RC_WALKABLE_AREA;
    }
    return areas;
}

// Recast's grid for the geometry: cell sizes from the settings, the agent's size in cells.
bool MakeConfig(const NavGeometry& geometry, const NavBuildSettings& settings, rcConfig& cfg,
                std::string& error) {
    cfg = rcConfig{};
    cfg.cs = settings._cellSize;
    cfg.ch = settings._cellHeight;
    cfg.walkableSlopeAngle = settings._agentMaxSlope;
    // Rounding goes against the agent, so the grid never promises more room than there is. With
    // cells of 0.1 high and 0.25 wide, a height of 2.05 becomes 21 cells, a climb of 0.45 becomes
    // 4 and a radius of 0.6 becomes 3.
    cfg.walkableHeight = int(std::ceil(settings._agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(settings._agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(settings._agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes are counted in cells: 4 square units at a cell size of 0.25 are 4 / 0.0625 = 64
    // cells.
    cfg.minRegionArea = int(settings._minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = int(20.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    // Reads the vertices as one run of floats, so `Vec3` must stay three packed floats.
    rcCalcBounds(&geometry.Vertices()[0].x, int(geometry.Vertices().size()), cfg.bmin, cfg.bmax);
    // Room above the highest surface for the agent to stand in.
    cfg.bmax[1] += settings._agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // At a cell size of 0.25 a side of 1024 units gives 4096 cells and still fits; 1025 units give
    // 4100 and are refused.
    if (cfg.width > kMaxGridSide || cfg.height > kMaxGridSide) {
        error = "the level is too large for one navigation mesh at this cell size (" +
                std::to_string(cfg.width) + " x " + std::to_string(cfg.height) + " cells)";
        return false;
    }
    // Sides are rounded to whole cells, so geometry narrower than half a cell ends up with none.
    if (cfg.width < 1 || cfg.height < 1) {
        error = "the walkable ground has no area";
        return false;
    }
    return true;
}

// The ground the agent can stand on, in regions: rasterized, filtered for climbs, ledges and
// low ceilings, eroded by the agent's radius.
RecastPtr<rcCompactHeightfield> BuildWalkableRegions(rcContext& ctx, const NavGeometry& geometry,
                                                     const rcConfig& cfg, std::string& error) {
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        error = "out of memory for the height field";
        return nullptr;
    }
    // One area per triangle, in the same order as the index list.
    const std::vector<unsigned char> areas = TriangleAreas(geometry, cfg.walkableSlopeAngle);
    if (!rcRasterizeTriangles(&ctx, &geometry.Vertices()[0].x, int(geometry.Vertices().size()),
                              geometry.Indices().data(), areas.data(),
                              int(geometry.TriangleCount()), *solid, cfg.walkableClimb)) {
        error = "the geometry could not be rasterized";
        return nullptr;
    }
    // The order matters. This filter first makes low obstacles within climbing height walkable,
    // such as a kerb; the next two then take away ledges and places without headroom, including
    // any the first one added.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
        error = "out of memory for the compact height field";
        return nullptr;
    }
    // The compact field holds all that is needed from here on, so the larger one is freed before
    // more memory is asked for.
    solid.reset();
    // Erosion comes first so that distances and regions cover only ground where the agent's centre
    // may be. `rcBuildRegions` needs the distance field built just before it.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact) ||
        !rcBuildDistanceField(&ctx, *compact) ||
        !rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "the walkable regions could not be built";
        return nullptr;
    }
    return compact;
}

struct RecastPolygons {
    RecastPtr<rcPolyMesh> _polys;
    RecastPtr<rcPolyMeshDetail> _detail;
};

// The regions' outlines as walkable polygons, with the surface heights sampled over them.
bool BuildPolygons(rcContext& ctx, rcCompactHeightfield& compact, const rcConfig& cfg,
                   RecastPolygons& out, std::string& error) {
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        error = "the region outlines could not be built";
        return false;
    }
    out._polys.reset(rcAllocPolyMesh());
    if (!out._polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *out._polys)) {
        error = "the polygons could not be built (too many vertices for one mesh?)";
        return false;
    }
    out._detail.reset(rcAllocPolyMeshDetail());
    if (!out._detail || !rcBuildPolyMeshDetail(&ctx, *out._polys, compact, cfg.detailSampleDist,
                                               cfg.detailSampleMaxError, *out._detail)) {
        error = "the surface heights could not be sampled";
        return false;
    }
    // Recast treats an empty result as success. Without this test it would surface later as a
    // misleading failure to create the tile data.
    if (out._polys->npolys == 0) {
        error = "no ground is wide and high enough for the agent";
        return false;
    }
    // Recast leaves the flags at 0, and Detour's standard query filter passes only polygons with a
    // matching flag, so unflagged ones could never be walked on.
    for (int i = 0; i < out._polys->npolys; ++i) {
        out._polys->flags[i] = kNavPolyWalk;
        out._polys->areas[i] = kNavAreaGround;
    }
    return true;
}

// Detour's tile data for the polygons; the caller owns `data` until a mesh takes it.
bool CreateTileData(const RecastPolygons& in, const rcConfig& cfg, const NavBuildSettings& settings,
                    unsigned char*& data, int& dataSize, std::string& error) {
    const rcPolyMesh& polys = *in._polys;
    const rcPolyMeshDetail& detail = *in._detail;
    // The parameters only point into the Recast meshes, so both must live until
    // `dtCreateNavMeshData` has copied them.
    dtNavMeshCreateParams params{};
    params.verts = polys.verts;
    params.vertCount = polys.nverts;
    params.polys = polys.polys;
    params.polyAreas = polys.areas;
    params.polyFlags = polys.flags;
    params.polyCount = polys.npolys;
    params.nvp = polys.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    // Detour wants the agent in world units, not in the cell counts of `cfg`: a height of 2.0, not
    // 20.
    params.walkableHeight = settings._agentHeight;
    params.walkableRadius = settings._agentRadius;
    params.walkableClimb = settings._agentMaxClimb;
    rcVcopy(params.bmin, polys.bmin);
    rcVcopy(params.bmax, polys.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "the navigation mesh data could not be created (too many vertices for one mesh?)";
        return false;
    }
    return true;
}

}  // namespace

// Also frees the tile data, which was handed over with `DT_TILE_FREE_DATA`.
NavMesh::Impl::~Impl() {
    dtFreeNavMesh(_mesh);
}

NavMesh::NavMesh() : _impl(std::make_unique<Impl>()) {}
// Defined here because `Impl` must be complete where the `unique_ptr` deletes it.
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::Bake(const NavGeometry& geometry,
                                       const NavBuildSettings& settings, std::string& error) {
    const auto started = std::chrono::steady_clock::now();
    rcConfig cfg;
    // The order is needed: `MakeConfig` divides by settings and reads the first vertex, both of
    // which the earlier checks vouch for.
    if (!ValidSettings(settings, error) || !ValidGeometry(geometry, error) ||
        !MakeConfig(geometry, settings, cfg, error))
        return nullptr;
    // False switches off Recast's logging and timers.
    rcContext ctx(false);
    RecastPolygons polygons;
    {
        // The inner block frees the compact height field once the polygons exist, before Detour's
        // data is allocated.
        const RecastPtr<rcCompactHeightfield> regions =
            BuildWalkableRegions(ctx, geometry, cfg, error);
        if (!regions || !BuildPolygons(ctx, *regions, cfg, polygons, error))
            return nullptr;
    }
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!CreateTileData(polygons, cfg, settings, data, dataSize, error))
        return nullptr;
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->_impl->_mesh = dtAllocNavMesh();
    if (!mesh->_impl->_mesh ||
        dtStatusFailed(mesh->_impl->_mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        // The tile data is only owned by the mesh once init has taken it.
        dtFree(data);
        error = "the navigation mesh could not be initialised";
        return nullptr;
    }
    const rcPolyMesh& polys = *polygons._polys;
    mesh->_settings = settings;
    mesh->_polygonCount = polys.npolys;
    // Covers the whole bake, from checking the settings to the initialised mesh.
    mesh->_bakeMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    return mesh;
}

}  // namespace hh
