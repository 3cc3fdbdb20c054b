#pragma once

namespace hh {

// Makes the zombies' and bystanders' components and animator controllers ("Zombie",
// "Bystander") nameable in scene files.
void RegisterEnemiesComponents();

}  // namespace hh
