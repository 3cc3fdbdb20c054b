#include "app/RegisterComponents.h"

#include "localization/RegisterLocalizationComponents.h"
#include "menu/RegisterMenuComponents.h"
#include "platform/ui/Ui.h"

namespace hh {

void RegisterAllComponents() {
    RegisterUiComponents();
    RegisterLocalizationComponents();
    RegisterMenuComponents();
}

}  // namespace hh
