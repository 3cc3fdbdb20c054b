#include "enemies/RegisterEnemiesComponents.h"

#include "enemies/BystanderAnimatorController.h"
#include "enemies/NormalNPCScript.h"
#include "enemies/ZombieAnimatorController.h"

namespace hh {

void RegisterEnemiesComponents() {
    ComponentRegistry::Instance().Register<NormalNPCScript>("NormalNPCScript",
                                                            &NormalNPCScript::DeclareFields);
    auto& controllers = AnimatorControllerRegistry::Instance();
    controllers.Register(std::make_unique<ZombieAnimatorController>());
    controllers.Register(std::make_unique<BystanderAnimatorController>());
}

}  // namespace hh
