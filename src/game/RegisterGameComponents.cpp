#include "game/RegisterGameComponents.h"

#include "game/BonusControllerScript.h"
#include "game/RunnerAnimatorController.h"
#include "game/SandboxScript.h"

namespace hh {

void RegisterGameComponents() {
    ComponentRegistry::Instance().Register<SandboxScript>("SandboxScript",
                                                          &SandboxScript::DeclareFields);
    ComponentRegistry::Instance().Register<BonusControllerScript>(
        "BonusControllerScript", &BonusControllerScript::DeclareFields);
    AnimatorControllerRegistry::Instance().Register(std::make_unique<RunnerAnimatorController>());
}

}  // namespace hh
