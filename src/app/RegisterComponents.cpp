#include "app/RegisterComponents.h"

namespace hh {

void RegisterAllComponents() {
}

}  // namespace hh
