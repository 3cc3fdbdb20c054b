#include "player/RegisterPlayerComponents.h"

#include "player/PlayerAnimatorController.h"
#include "player/PlayerControllerScript.h"

namespace hh {

void RegisterPlayerComponents() {
    ComponentRegistry::Instance().Register<PlayerControllerScript>(
        "PlayerControllerScript", &PlayerControllerScript::DeclareFields);
    AnimatorControllerRegistry::Instance().Register(std::make_unique<PlayerAnimatorController>());
}

}  // namespace hh
