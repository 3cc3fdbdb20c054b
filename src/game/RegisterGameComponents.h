#pragma once

namespace hh {

// Makes the game-flow components nameable in scene files.
void RegisterGameComponents();

}  // namespace hh
