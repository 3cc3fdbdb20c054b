#include "app/RegisterComponents.h"

#include "localization/RegisterLocalizationComponents.h"
#include "menu/RegisterMenuComponents.h"
#include "platform/navigation/Navigation.h"

namespace hh {

void RegisterAllComponents() {
    RegisterNavigationComponents();
    RegisterLocalizationComponents();
    RegisterMenuComponents();
}

}  // namespace hh
