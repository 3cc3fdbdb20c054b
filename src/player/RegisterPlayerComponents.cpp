#include "player/RegisterPlayerComponents.h"

#include "platform/ui/UiOperations.h"
#include "player/PlayerControllerScript.h"

namespace hh {

void RegisterPlayerComponents() {
    ComponentRegistry::Instance().Register<PlayerControllerScript>(
        "PlayerControllerScript", &PlayerControllerScript::DeclareFields);
    UiOperations::Register<PlayerControllerScript>("InteractWithAuto",
                                                   &PlayerControllerScript::InteractWithAuto);
}

}  // namespace hh
