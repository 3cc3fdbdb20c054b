/*
 * Fills the component registry with the presentation scripts and binds the settings panel's
 * methods to operation names. Each component is entered under a string name, in most cases with
 * the DeclareFields function that lists its fields. The registration has to come before anything
 * looks these names up.
 */
#include "presentation/RegisterPresentationComponents.h"

#include "platform/core/ComponentType.h"
#include "presentation/CameraControllerScript.h"
#include "presentation/CanvasControllerScript.h"
#include "presentation/FirstRunHintsScript.h"
#include "presentation/FlickeringLightScript.h"
#include "presentation/HudFeedbackScript.h"
#include "presentation/RoofCutawayScript.h"
#include "presentation/SettingsPanelScript.h"
#include "presentation/StickSidesScript.h"
#include "presentation/VehicleEffectsScript.h"

namespace hh {

void RegisterPresentationComponents() {
    auto& registry = ComponentRegistry::Instance();
    // The string is the lookup name, separate from the C++ class name: renaming the class alone
    // leaves it valid, while changing the string breaks whatever refers to the old one.
    registry.Register<CameraControllerScript>("CameraControllerScript",
                                              &CameraControllerScript::DeclareFields);
    // Registered without a field function, unlike the others, so no field table is handed over for
    // it here.
    registry.Register<CanvasControllerScript>("CanvasControllerScript");
    registry.Register<FlickeringLightScript>("FlickeringLightScript",
                                             &FlickeringLightScript::DeclareFields);
    registry.Register<HudFeedbackScript>("HudFeedbackScript", &HudFeedbackScript::DeclareFields);
    registry.Register<RoofCutawayScript>("RoofCutawayScript", &RoofCutawayScript::DeclareFields);
    registry.Register<VehicleEffectsScript>("VehicleEffectsScript",
                                            &VehicleEffectsScript::DeclareFields);
    registry.Register<SettingsPanelScript>("SettingsPanelScript",
                                           &SettingsPanelScript::DeclareFields);
    registry.Register<FirstRunHintsScript>("FirstRunHintsScript",
                                           &FirstRunHintsScript::DeclareFields);
    registry.Register<StickSidesScript>("StickSidesScript", &StickSidesScript::DeclareFields);
    using S = SettingsPanelScript;
    // These tie a name to a member function of the panel. The two volume operations and
    // ChooseQuality take an int, a signed step or a quality index; the rest take no argument.
    UiOperations::Register<S>("OpenSettings", &S::OpenSettings);
    UiOperations::Register<S>("CloseSettings", &S::CloseSettings);
    UiOperations::Register<S>("ChangeMusicVolume", &S::ChangeMusicVolume);
    UiOperations::Register<S>("ChangeSoundVolume", &S::ChangeSoundVolume);
    UiOperations::Register<S>("ChooseQuality", &S::ChooseQuality);
    UiOperations::Register<S>("SwitchSticks", &S::SwitchSticks);
    UiOperations::Register<S>("AskResetProgress", &S::AskResetProgress);
    UiOperations::Register<S>("CancelResetProgress", &S::CancelResetProgress);
    UiOperations::Register<S>("ConfirmResetProgress", &S::ConfirmResetProgress);
}

}  // namespace hh
