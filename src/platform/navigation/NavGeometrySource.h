#pragma once

namespace hh {

class Engine;
class NavGeometry;
class World;

// Something that contributes walkable ground or obstacles to the scene's navigation bake.
// Components that implement it are found in the scene; other sources (ground handed over from
// outside the scene, say) are registered with an engine and asked at every bake of its scenes,
// until they are unregistered. The level's colliders are always asked (ColliderNavSource).
class NavGeometrySource {
public:
    virtual ~NavGeometrySource() = default;
    virtual void CollectNavGeometry(World& world, NavGeometry& out) const = 0;

    static void Register(Engine& engine, const NavGeometrySource* source);
    static void Unregister(Engine& engine, const NavGeometrySource* source);
    // Asks every source registered with the engine of `world`.
    static void CollectRegistered(World& world, NavGeometry& out);
};

}  // namespace hh
