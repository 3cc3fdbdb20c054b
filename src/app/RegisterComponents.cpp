#include "app/RegisterComponents.h"

#include "localization/RegisterLocalizationComponents.h"
#include "menu/RegisterMenuComponents.h"
#include "platform/navigation/Navigation.h"
#include "platform/ui/Ui.h"

namespace hh {

void RegisterAllComponents() {
    RegisterNavigationComponents();
    RegisterUiComponents();
    RegisterLocalizationComponents();
    RegisterMenuComponents();
}

}  // namespace hh
