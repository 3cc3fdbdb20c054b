#pragma once

namespace hh {

// Registers every component type the game's files may name, once.
void RegisterAllComponents();

}  // namespace hh
