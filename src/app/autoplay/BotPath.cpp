/*
 * Gives the bot a direction to walk, corner by corner along a path over the scene's navigation
 * mesh. Look makes the query once the mesh is baked, Towards searches and follows with it, and
 * SceneLoaded drops both query and path. Without a query, a path or a corner left to reach, the
 * direction is straight at the goal. Directions are flat but not scaled to unit length.
 */
#include "app/autoplay/BotPath.h"

#include "platform/core/Core.h"
#include "platform/navigation/Navigation.h"

namespace hh {

namespace {
constexpr double kSearchSeconds = 0.3;
constexpr float kGoalMoved = 1.5f;
constexpr float kCornerReached = 0.8f;

Vec3 Ground(const Vec3& v) {
    return {v.x, 0, v.z};
}
}  // namespace

BotPath::BotPath() = default;
BotPath::~BotPath() = default;

void BotPath::SceneLoaded() {
    _query.reset();
    _path.Clear();
    // A time this far back makes the first search in the new scene due at once.
    _searchedAt = -1e9;
    _looksLeft = 10;
}

void BotPath::Look(const World& world) {
    if (_query || _looksLeft <= 0)
        return;
    // Ten looks at most, so a scene without a mesh stops costing a component search each frame.
    --_looksLeft;
    // The surface bakes before its scene's first frame; the bot only reads what it made.
    const NavMeshSurface* surface = world.FindComponent<NavMeshSurface>();
    if (surface && surface->IsBaked())
        _query = std::make_unique<NavPathQuery>(*surface->Mesh(), 1024);
}

bool BotPath::Walkable(const Vec3& point, Vec3& onMesh) {
    if (!_query) {
        onMesh = point;
        return true;
    }
    return _query->SamplePosition(point, onMesh);
}

Vec3 BotPath::Towards(const Vec3& from, const Vec3& goal, double now) {
    const Vec3 straight = Ground(goal - from);
    if (!_query)
        return straight;
    if (now - _searchedAt > kSearchSeconds ||
        glm::distance(Ground(goal), Ground(_goal)) > kGoalMoved) {
        _goal = goal;
        _searchedAt = now;
        _next = 1;
        if (!_query->CalculatePath(from, goal, _path))
            _path.Clear();
    }
    if (!_path.Found())
        return straight;
    while (_next < _path.CornerCount() &&
           glm::distance(Ground(_path.Corner(_next)), Ground(from)) < kCornerReached)
        ++_next;
    if (_next >= _path.CornerCount())
        return straight;
    return Ground(_path.Corner(_next) - from);
}

}  // namespace hh
