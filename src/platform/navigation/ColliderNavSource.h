#pragma once

#include "platform/navigation/NavGeometrySource.h"

namespace hh {

// Feeds the level's static colliders to the navigation bake: walkable ones as ground, the rest
// as obstacles. Triggers and colliders of moving bodies (crates that can be pushed) are left
// out, since the mesh is baked once and they would leave holes where they no longer stand.
class ColliderNavSource : public NavGeometrySource {
public:
    void CollectNavGeometry(World& world, NavGeometry& out) const override;
};

}  // namespace hh
