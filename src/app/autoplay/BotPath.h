#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/navigation/NavPath.h"

namespace hh {

class World;
class NavPathQuery;

// The bot's sense of the ground: it knows the walls and fences as a player sees them, so it
// walks round them along the scene's navigation mesh instead of pressing into them. One query
// is made per scene and reused; a path is searched again only when the goal has moved or a
// few tenths of a second have passed, so following it allocates nothing.
class BotPath {
public:
    BotPath();
    ~BotPath();
    BotPath(const BotPath&) = delete;
    BotPath& operator=(const BotPath&) = delete;

    // After a scene load: forgets the old scene's mesh.
    void SceneLoaded();
    // Takes the scene's mesh once it has been baked (none in the menu); call every frame.
    void Look(const World& world);
    // The ground direction to walk from `from` to reach `goal`; straight at it without a mesh.
    Vec3 Towards(const Vec3& from, const Vec3& goal, double now);
    // The walkable point nearest `point`, or false when the mesh has none near it.
    bool Walkable(const Vec3& point, Vec3& onMesh);

private:
    std::unique_ptr<NavPathQuery> _query;
    NavPath _path;
    Vec3 _goal{0, 0, 0};
    double _searchedAt = -1e9;
    int _next = 0;       // the corner being walked to
    int _looksLeft = 0;  // frames after a load in which a mesh may still appear
};

}  // namespace hh
