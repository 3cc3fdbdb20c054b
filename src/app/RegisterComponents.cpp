#include "app/RegisterComponents.h"

#include "platform/animation/Animation.h"

namespace hh {

void RegisterAllComponents() {
    RegisterAnimationComponents();
}

}  // namespace hh
