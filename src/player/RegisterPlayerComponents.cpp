#include "player/RegisterPlayerComponents.h"

#include "platform/ui/UiOperations.h"
#include "player/PlayerAnimatorController.h"
#include "player/PlayerControllerScript.h"

namespace hh {

void RegisterPlayerComponents() {
    ComponentRegistry::Instance().Register<PlayerControllerScript>(
        "PlayerControllerScript", &PlayerControllerScript::DeclareFields);
    UiOperations::Register<PlayerControllerScript>("InteractWithAuto",
                                                   &PlayerControllerScript::InteractWithAuto);
    AnimatorControllerRegistry::Instance().Register(std::make_unique<PlayerAnimatorController>());
}

}  // namespace hh
