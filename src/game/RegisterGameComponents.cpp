#include "game/RegisterGameComponents.h"

#include "game/SandboxScript.h"

namespace hh {

void RegisterGameComponents() {
    ComponentRegistry::Instance().Register<SandboxScript>("SandboxScript",
                                                          &SandboxScript::DeclareFields);
}

}  // namespace hh
