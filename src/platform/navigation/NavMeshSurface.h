#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/navigation/NavBuildSettings.h"
#include "platform/navigation/NavPathQuery.h"

namespace hh {

class NavMesh;

// The scene's navigation mesh. It bakes once, before the scene's first frame, from every
// geometry source in the scene (NavMeshBox and other NavGeometrySource components), the
// level's static colliders and every source registered with its engine; the bake time goes to
// the log. The surface enabled last in an engine is the one that CalculateNavPath asks there.
class NavMeshSurface : public Component {
public:
    NavMeshSurface();
    ~NavMeshSurface() override;

    static void DeclareFields(FieldTable<NavMeshSurface>& table);
    // The enabled surface of the scene `engine` runs, or null.
    static NavMeshSurface* Active(Engine& engine);

    // Gathers the geometry and bakes, the first time it is called; false when there is no mesh.
    // A component that queries before the surface's own start hook gets the mesh baked then.
    bool Bake();
    bool IsBaked() const { return _mesh != nullptr; }
    const std::string& BakeError() const { return _bakeError; }
    const NavMesh* Mesh() const { return _mesh.get(); }

    // See NavPathQuery; the path is failed while there is no mesh.
    bool CalculatePath(const Vec3& start, const Vec3& end, NavPath& path,
                       uint16_t areaMask = kNavAllAreas);
    bool SamplePosition(const Vec3& point, Vec3& onMesh);

    // Scene-settable bake settings for the level's agents.
    float _agentRadius = 0.5f;
    float _agentHeight = 2.0f;
    float _agentMaxClimb = 0.4f;
    float _agentMaxSlope = 45.0f;
    float _cellSize = 0.25f;
    float _cellHeight = 0.1f;
    float _minRegionArea = 4.0f;
    // How far from the mesh a query's start and end may lie, sideways and up or down.
    float _snapReach = 2.0f;
    float _snapHeight = 4.0f;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    NavBuildSettings Settings() const;

    std::unique_ptr<NavMesh> _mesh;
    std::unique_ptr<NavPathQuery> _query;
    std::string _bakeError;
    bool _bakeTried = false;
};

// Asks the active surface of `engine` for a path from `start` to `end` into `path`; false (and
// a failed path) when its scene has no baked mesh or no path starts or ends there.
bool CalculateNavPath(Engine& engine, const Vec3& start, const Vec3& end, NavPath& path,
                      uint16_t areaMask = kNavAllAreas);

}  // namespace hh
