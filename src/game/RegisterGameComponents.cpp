/*
 * Makes the game's components, button operations and runner animator known to the platform's
 * registries, so it has to run before a scene that uses them is loaded.
 */
#include "game/RegisterGameComponents.h"

#include "game/BonusControllerScript.h"
#include "game/GameManagerScript.h"
#include "game/RoundHudScript.h"
#include "game/RunnerAnimatorController.h"
#include "game/SandboxScript.h"
#include "platform/core/ComponentType.h"

namespace hh {

void RegisterGameComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    // Each component comes with its `DeclareFields`, from which the registry learns the fields a
    // scene can fill.
    registry.Register<SandboxScript>("SandboxScript", &SandboxScript::DeclareFields);
    registry.Register<BonusControllerScript>("BonusControllerScript",
                                             &BonusControllerScript::DeclareFields);
    registry.Register<GameManagerScript>("GameManagerScript", &GameManagerScript::DeclareFields);
    registry.Register<RoundHudScript>("RoundHudScript", &RoundHudScript::DeclareFields);
    // The strings tie buttons to member functions, so renaming one here alone still compiles but
    // leaves the old name without an operation.
    UiOperations::Register<GameManagerScript>("NextRound", &GameManagerScript::NextRound);
    UiOperations::Register<GameManagerScript>("GrabCash", &GameManagerScript::GrabCash);
    UiOperations::Register<GameManagerScript>("SwitchPause", &GameManagerScript::SwitchPause);
    UiOperations::Register<GameManagerScript>("ExitGame", &GameManagerScript::ExitGame);
    UiOperations::Register<GameManagerScript>("ShowAds", &GameManagerScript::ShowAds);
    UiOperations::Register<GameManagerScript>("Replay", &GameManagerScript::Replay);
    // The registry takes over ownership of the controller.
    AnimatorControllerRegistry::Instance().Register(std::make_unique<RunnerAnimatorController>());
}

}  // namespace hh
