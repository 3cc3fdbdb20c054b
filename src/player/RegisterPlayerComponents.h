#pragma once

namespace hh {

// Makes the player's components nameable in scene files.
void RegisterPlayerComponents();

}  // namespace hh
