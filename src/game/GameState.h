#pragma once

#include <cstdint>

namespace hh {

// What a map game is doing, for the run report and the tests (GameManagerScript::State).
enum class GameState : uint8_t { Announcing, Fighting, Tally, Paused, Dying, Offering, Over };

}  // namespace hh
