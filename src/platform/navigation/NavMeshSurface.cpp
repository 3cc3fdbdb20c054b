/*
 * Bakes a scene's geometry into a navigation mesh once and answers path and position queries on
 * it. `Start` triggers the bake, but a query that comes earlier triggers the same one, and later
 * calls reuse its outcome, success or failure. Enabling a surface makes it the engine's active
 * one, which `CalculateNavPath` looks up and forwards to.
 */
#include "platform/navigation/NavMeshSurface.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/ColliderNavSource.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavGeometrySource.h"
#include "platform/navigation/NavMesh.h"

namespace hh {

namespace {
// The surface an engine's path queries ask: the one enabled last.
struct ActiveSurface {
    NavMeshSurface* _surface = nullptr;
};
}  // namespace

// Defined here, where `NavMesh` is complete, since the header only declares it and the
// `unique_ptr` member needs the full type.
NavMeshSurface::NavMeshSurface() = default;

// The world disables every surface it frees, which is where it stops being active.
NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::DeclareFields(FieldTable<NavMeshSurface>& table) {
    table.Field("_agentRadius", &NavMeshSurface::_agentRadius)
        .Field("_agentHeight", &NavMeshSurface::_agentHeight)
        .Field("_agentMaxClimb", &NavMeshSurface::_agentMaxClimb)
        .Field("_agentMaxSlope", &NavMeshSurface::_agentMaxSlope)
        .Field("_cellSize", &NavMeshSurface::_cellSize)
        .Field("_cellHeight", &NavMeshSurface::_cellHeight)
        .Field("_minRegionArea", &NavMeshSurface::_minRegionArea)
        .Field("_snapReach", &NavMeshSurface::_snapReach)
        .Field("_snapHeight", &NavMeshSurface::_snapHeight);
}

NavMeshSurface* NavMeshSurface::Active(Engine& engine) {
    return EngineLocal<ActiveSurface>(engine)._surface;
}

void NavMeshSurface::OnEnable() {
    EngineLocal<ActiveSurface>(GetEngine())._surface = this;
    // The callback captures `this`, so `OnDisable` must remove it before the surface is freed.
    GetEngine().Report().AddProvider(this, "navigation", [this] {
        return nlohmann::json{{"baked", IsBaked()},
                              {"polygons", _mesh ? _mesh->PolygonCount() : 0},
                              {"bakeMilliseconds", _mesh ? _mesh->BakeMilliseconds() : 0.0}};
    });
}

void NavMeshSurface::Start() {
    Bake();
}

void NavMeshSurface::OnDisable() {
    NavMeshSurface*& active = EngineLocal<ActiveSurface>(GetEngine())._surface;
    // Another surface may have taken over: if A is enabled and then B, disabling A must leave B
    // active.
    if (active == this)
        active = nullptr;
    GetEngine().Report().RemoveProviders(this);
}

// Copied once, at the bake, so changing these fields afterwards does not alter the mesh. The snap
// distances are missing because they belong to the query.
NavBuildSettings NavMeshSurface::Settings() const {
    NavBuildSettings s;
    s._agentRadius = _agentRadius;
    s._agentHeight = _agentHeight;
    s._agentMaxClimb = _agentMaxClimb;
    s._agentMaxSlope = _agentMaxSlope;
    s._cellSize = _cellSize;
    s._cellHeight = _cellHeight;
    s._minRegionArea = _minRegionArea;
    return s;
}

bool NavMeshSurface::Bake() {
    // A failed bake is remembered too, so a query made every frame does not gather the geometry
    // and log the error again.
    if (_bakeTried)
        return IsBaked();
    // Set before gathering, so a source that asks for a path while it is being collected gets a
    // failure instead of starting a second bake.
    _bakeTried = true;

    NavGeometry geometry;
    World& world = GetWorld();
    std::vector<NavGeometrySource*> sources;
    world.FindComponents(sources);
    for (const NavGeometrySource* source : sources)
        source->CollectNavGeometry(world, geometry);
    // Every scene's bake also takes in its level colliders.
    const ColliderNavSource colliders;
    colliders.CollectNavGeometry(world, geometry);
    NavGeometrySource::CollectRegistered(world, geometry);

    _mesh = NavMesh::Bake(geometry, Settings(), _bakeError);
    if (!_mesh) {
        Log::Error("navigation mesh of '" + GetObject().Path() + "' not baked: " + _bakeError);
        return false;
    }
    // The query keeps a reference to the mesh. `_mesh` is declared before `_query`, so the query
    // is destroyed first.
    _query = std::make_unique<NavPathQuery>(*_mesh);
    _query->SetSnapReach(_snapReach, _snapHeight);
    char line[160];
    std::snprintf(line, sizeof line,
                  "navigation mesh baked in %.1f ms: %d polygons from %zu triangles",
                  _mesh->BakeMilliseconds(), _mesh->PolygonCount(), geometry.TriangleCount());
    Log::Info(line);
    return true;
}

bool NavMeshSurface::CalculatePath(const Vec3& start, const Vec3& end, NavPath& path,
                                   uint16_t areaMask) {
    // The caller may reuse `path`, so it is cleared to keep an earlier result from passing for
    // this one.
    if (!Bake()) {
        path.Clear();
        return false;
    }
    return _query->CalculatePath(start, end, path, areaMask);
}

bool NavMeshSurface::SamplePosition(const Vec3& point, Vec3& onMesh) {
    // The short circuit matters: `_query` is null without a mesh, and `onMesh` is then left
    // untouched.
    return Bake() && _query->SamplePosition(point, onMesh);
}

bool CalculateNavPath(Engine& engine, const Vec3& start, const Vec3& end, NavPath& path,
                      uint16_t areaMask) {
    NavMeshSurface* surface = NavMeshSurface::Active(engine);
    if (!surface) {
        path.Clear();
        return false;
    }
    return surface->CalculatePath(start, end, path, areaMask);
}

}  // namespace hh
