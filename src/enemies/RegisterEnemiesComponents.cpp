#include "enemies/RegisterEnemiesComponents.h"

#include "enemies/NormalNPCScript.h"
#include "enemies/ZombieControllerScript.h"

namespace hh {

void RegisterEnemiesComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.Register<NormalNPCScript>("NormalNPCScript", &NormalNPCScript::DeclareFields);
    registry.Register<ZombieControllerScript>("ZombieControllerScript",
                                              &ZombieControllerScript::DeclareFields);
}

}  // namespace hh
