#include "app/RegisterComponents.h"

#include "platform/physics/Physics.h"

namespace hh {

void RegisterAllComponents() {
    RegisterPhysicsComponents();
}

}  // namespace hh
