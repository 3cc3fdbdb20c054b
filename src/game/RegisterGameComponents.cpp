#include "game/RegisterGameComponents.h"

#include "game/BonusControllerScript.h"
#include "game/SandboxScript.h"

namespace hh {

void RegisterGameComponents() {
    ComponentRegistry::Instance().Register<SandboxScript>("SandboxScript",
                                                          &SandboxScript::DeclareFields);
    ComponentRegistry::Instance().Register<BonusControllerScript>(
        "BonusControllerScript", &BonusControllerScript::DeclareFields);
}

}  // namespace hh
