#pragma once

#include "platform/core/Component.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/navigation/NavGeometrySource.h"

namespace hh {

// Marks its object as a box of level geometry for the navigation bake: walkable ground (a
// floor slab, a platform) or an obstacle that paths go round. Size and centre are in the
// object's own space, so the box turns and scales with it.
class NavMeshBox : public Component, public NavGeometrySource {
public:
    static void DeclareFields(FieldTable<NavMeshBox>& table);

    void CollectNavGeometry(World& world, NavGeometry& out) const override;

    Vec3 _center{0, 0, 0};
    Vec3 _size{1, 1, 1};
    bool _walkable = false;
};

}  // namespace hh
