#include "app/RegisterComponents.h"

#include "platform/navigation/Navigation.h"

namespace hh {

void RegisterAllComponents() {
    RegisterNavigationComponents();
}

}  // namespace hh
