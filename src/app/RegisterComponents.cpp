#include "app/RegisterComponents.h"

#include "platform/ui/Ui.h"

namespace hh {

void RegisterAllComponents() {
    RegisterUiComponents();
}

}  // namespace hh
