#pragma once

namespace hh {

// Makes the zombies' and bystanders' components nameable in scene files.
void RegisterEnemiesComponents();

}  // namespace hh
