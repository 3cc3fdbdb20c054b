#include "presentation/RegisterPresentationComponents.h"

#include "platform/core/ComponentType.h"
#include "presentation/CameraControllerScript.h"
#include "presentation/CanvasControllerScript.h"
#include "presentation/FlickeringLightScript.h"
#include "presentation/HudFeedbackScript.h"
#include "presentation/RoofCutawayScript.h"
#include "presentation/VehicleEffectsScript.h"

namespace hh {

void RegisterPresentationComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<CameraControllerScript>("CameraControllerScript",
                                              &CameraControllerScript::DeclareFields);
    registry.Register<CanvasControllerScript>("CanvasControllerScript");
    registry.Register<FlickeringLightScript>("FlickeringLightScript",
                                             &FlickeringLightScript::DeclareFields);
    registry.Register<HudFeedbackScript>("HudFeedbackScript", &HudFeedbackScript::DeclareFields);
    registry.Register<RoofCutawayScript>("RoofCutawayScript", &RoofCutawayScript::DeclareFields);
    registry.Register<VehicleEffectsScript>("VehicleEffectsScript",
                                            &VehicleEffectsScript::DeclareFields);
}

}  // namespace hh
