/*
 * Enters the player's components, a UI operation and an animator controller in their registries,
 * the first two under string names that data must spell exactly.
 */
#include "player/RegisterPlayerComponents.h"

#include "platform/core/ComponentType.h"
#include "platform/ui/UiOperations.h"
#include "player/MeleeScript.h"
#include "player/MissleScript.h"
#include "player/PlayerAnimatorController.h"
#include "player/PlayerControllerScript.h"

namespace hh {

void RegisterPlayerComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    // DeclareFields goes in with the type, giving the registry its table of named fields.
    registry.Register<PlayerControllerScript>("PlayerControllerScript",
                                              &PlayerControllerScript::DeclareFields);
    registry.Register<MissleScript>("MissleScript", &MissleScript::DeclareFields);
    registry.Register<MeleeScript>("MeleeScript", &MeleeScript::DeclareFields);
    UiOperations::Register<PlayerControllerScript>("InteractWithAuto",
                                                   &PlayerControllerScript::InteractWithAuto);
    // The registry takes ownership of the controller through the unique_ptr.
    AnimatorControllerRegistry::Instance().Register(std::make_unique<PlayerAnimatorController>());
}

}  // namespace hh
