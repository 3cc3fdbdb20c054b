#include "app/RegisterComponents.h"

#include "localization/RegisterLocalizationComponents.h"
#include "menu/RegisterMenuComponents.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"

namespace hh {

void RegisterAllComponents() {
    RegisterPhysicsComponents();
    RegisterNavigationComponents();
    RegisterLocalizationComponents();
    RegisterMenuComponents();
}

}  // namespace hh
