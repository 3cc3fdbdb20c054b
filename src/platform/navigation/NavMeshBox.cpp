/*
 * Feeds the object's box to the navigation bake in its own space together with the world matrix;
 * Bake does not filter its sources, so an inactive box withdraws itself here.
 */
#include "platform/navigation/NavMeshBox.h"

#include "platform/core/ComponentType.h"
#include "platform/navigation/NavGeometry.h"

namespace hh {

void NavMeshBox::DeclareFields(FieldTable<NavMeshBox>& table) {
    table.Field("_center", &NavMeshBox::_center)
        .NonNegativeField("_size", &NavMeshBox::_size)
        .Field("_walkable", &NavMeshBox::_walkable);
}

void NavMeshBox::CollectNavGeometry(World& world, NavGeometry& out) const {
    if (!IsActiveAndEnabled())
        return;
    out.AddBox(GetTransform().WorldMatrix(), _center, _size, _walkable);
}

}  // namespace hh
