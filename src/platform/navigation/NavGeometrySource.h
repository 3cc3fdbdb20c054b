#pragma once

namespace hh {

class NavGeometry;
class World;

// Something that contributes walkable ground or obstacles to the scene's navigation bake.
// Components that implement it are found in the scene; other sources (a bridge to the level's
// colliders, say) are registered once and asked at every bake.
class NavGeometrySource {
public:
    virtual ~NavGeometrySource() = default;
    virtual void CollectNavGeometry(World& world, NavGeometry& out) const = 0;

    static void Register(const NavGeometrySource* source);
    static void Unregister(const NavGeometrySource* source);
    static void CollectRegistered(World& world, NavGeometry& out);
};

}  // namespace hh
