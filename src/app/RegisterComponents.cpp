#include "app/RegisterComponents.h"

#include "localization/RegisterLocalizationComponents.h"
#include "menu/RegisterMenuComponents.h"

namespace hh {

void RegisterAllComponents() {
    RegisterLocalizationComponents();
    RegisterMenuComponents();
}

}  // namespace hh
