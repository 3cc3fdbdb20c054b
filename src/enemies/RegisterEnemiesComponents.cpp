/*
 * Fills two registries: one gets both scripts by name, each with the function that declares its
 * fields, and the other takes ownership of one instance of each animator controller.
 */
#include "enemies/RegisterEnemiesComponents.h"

#include "enemies/BystanderAnimatorController.h"
#include "enemies/NormalNPCScript.h"
#include "enemies/ZombieAnimatorController.h"
#include "enemies/ZombieControllerScript.h"
#include "platform/core/ComponentType.h"

namespace hh {

void RegisterEnemiesComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.Register<NormalNPCScript>("NormalNPCScript", &NormalNPCScript::DeclareFields);
    registry.Register<ZombieControllerScript>("ZombieControllerScript",
                                              &ZombieControllerScript::DeclareFields);
    auto& controllers = AnimatorControllerRegistry::Instance();
    controllers.Register(std::make_unique<ZombieAnimatorController>());
    controllers.Register(std::make_unique<BystanderAnimatorController>());
}

}  // namespace hh
