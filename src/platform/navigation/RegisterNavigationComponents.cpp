#include "platform/core/ComponentType.h"
#include "platform/navigation/ColliderNavSource.h"
#include "platform/navigation/Navigation.h"

namespace hh {

void RegisterNavigationComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<NavMeshSurface>("NavMeshSurface", &NavMeshSurface::DeclareFields);
    registry.Register<NavMeshBox>("NavMeshBox", &NavMeshBox::DeclareFields);
    // Every scene's bake also takes in its level colliders.
    static const ColliderNavSource colliders;
    NavGeometrySource::Register(&colliders);
}

}  // namespace hh
