/*
 * Sets up a loaded world's player and game manager in place, so it must run after the scene load.
 */
#include "SteadyPlay.h"

#include "game/GameManagerScript.h"
#include "player/PlayerControllerScript.h"

namespace hh::bench {

void KeepPlaying(World& world) {
    if (Object* player = world.Find("Player Root/Player"))
        if (auto* controller = player->GetComponent<PlayerControllerScript>())
            controller->_isImmortal = true;
    // Runs even when no player was found; neither step depends on the other.
    if (GameManagerScript* manager = GameManagerScript::Instance(world.GetEngine()))
        manager->Bonuses()._activeBonusesTemplates.clear();
}

}  // namespace hh::bench
