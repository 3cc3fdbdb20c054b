#include "enemies/RegisterEnemiesComponents.h"

#include "enemies/NormalNPCScript.h"

namespace hh {

void RegisterEnemiesComponents() {
    ComponentRegistry::Instance().Register<NormalNPCScript>("NormalNPCScript",
                                                            &NormalNPCScript::DeclareFields);
}

}  // namespace hh
