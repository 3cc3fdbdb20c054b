#pragma once

namespace hh {

// Makes the player's components and its animator controller ("Player") nameable in scene files.
void RegisterPlayerComponents();

}  // namespace hh
