#include "game/RegisterGameComponents.h"

#include "game/RunnerAnimatorController.h"
#include "game/SandboxScript.h"

namespace hh {

void RegisterGameComponents() {
    ComponentRegistry::Instance().Register<SandboxScript>("SandboxScript",
                                                          &SandboxScript::DeclareFields);
    AnimatorControllerRegistry::Instance().Register(std::make_unique<RunnerAnimatorController>());
}

}  // namespace hh
