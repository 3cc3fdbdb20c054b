#pragma once

#include <vector>

#include "Synth.h"

namespace soundgen {

// One clip of the game: its asset name (the file is `<name>.wav`) and how it is made. A recipe
// returns the finished clip, loops already folded so they repeat without a seam.
struct Recipe {
    const char* _name;
    Samples (*_make)();
};

void AddCombatSounds(std::vector<Recipe>& out);
void AddCreatureSounds(std::vector<Recipe>& out);
void AddInterfaceSounds(std::vector<Recipe>& out);
void AddMusic(std::vector<Recipe>& out);

}  // namespace soundgen
