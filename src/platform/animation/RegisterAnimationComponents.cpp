/*
 * Registers the animation components under the type names used in scene files, each with the
 * function that declares its fields.
 */
#include "platform/animation/Animation.h"
#include "platform/core/ComponentType.h"

namespace hh {

void RegisterAnimationComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<Animator>("Animator", &Animator::DeclareFields);
    registry.Register<AimSolver>("AimSolver", &AimSolver::DeclareFields);
    registry.Register<Recoil>("Recoil", &Recoil::DeclareFields);
}

}  // namespace hh
