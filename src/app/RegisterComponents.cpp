#include "app/RegisterComponents.h"

#include "platform/render/Render.h"

namespace hh {

void RegisterAllComponents() {
    RegisterRenderComponents();
}

}  // namespace hh
