#include "player/RegisterPlayerComponents.h"

#include "player/PlayerControllerScript.h"

namespace hh {

void RegisterPlayerComponents() {
    ComponentRegistry::Instance().Register<PlayerControllerScript>(
        "PlayerControllerScript", &PlayerControllerScript::DeclareFields);
}

}  // namespace hh
