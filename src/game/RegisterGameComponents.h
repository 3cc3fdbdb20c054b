#pragma once

namespace hh {

// Makes the game-flow components and the "Runner" animator controller (a rig that only runs,
// for scenes that show one in motion) nameable in scene files.
void RegisterGameComponents();

}  // namespace hh
