/*
 * Calls each module's own registration function in a fixed sequence, the platform modules first
 * and the game's modules after them. It keeps no record of having run, so a second call would run
 * every registration again. A new module needs both its include and its call here.
 */
#include "app/RegisterComponents.h"

#include "enemies/RegisterEnemiesComponents.h"
#include "game/RegisterGameComponents.h"
#include "localization/RegisterLocalizationComponents.h"
#include "menu/RegisterMenuComponents.h"
#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/ui/Ui.h"
#include "player/RegisterPlayerComponents.h"
#include "presentation/RegisterPresentationComponents.h"

namespace hh {

void RegisterAllComponents() {
    RegisterPhysicsComponents();
    RegisterNavigationComponents();
    RegisterAnimationComponents();
    RegisterAudioComponents();
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterLocalizationComponents();
    RegisterMenuComponents();
    RegisterPlayerComponents();
    RegisterEnemiesComponents();
    RegisterPresentationComponents();
    RegisterGameComponents();
}

}  // namespace hh
