#include "app/RegisterComponents.h"

#include "enemies/RegisterEnemiesComponents.h"
#include "localization/RegisterLocalizationComponents.h"
#include "menu/RegisterMenuComponents.h"
#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/navigation/Navigation.h"
#include "platform/render/Render.h"

namespace hh {

void RegisterAllComponents() {
    RegisterNavigationComponents();
    RegisterAnimationComponents();
    RegisterAudioComponents();
    RegisterRenderComponents();
    RegisterLocalizationComponents();
    RegisterMenuComponents();
    RegisterEnemiesComponents();
}

}  // namespace hh
