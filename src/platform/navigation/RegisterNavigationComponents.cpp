/*
 * Registers the surface and box components by name, each with the function that declares its
 * fields.
 */
#include "platform/core/ComponentType.h"
#include "platform/navigation/Navigation.h"

namespace hh {

void RegisterNavigationComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<NavMeshSurface>("NavMeshSurface", &NavMeshSurface::DeclareFields);
    registry.Register<NavMeshBox>("NavMeshBox", &NavMeshBox::DeclareFields);
}

}  // namespace hh
