// soundgen OUTPUT_DIR: writes every clip the game plays as OUTPUT_DIR/<name>.wav.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Recipes.h"
#include "Wav.h"

// Exits with 2 for a wrong argument count, 1 when the directory or a clip fails, and 0 once every
// clip is written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Success is judged by whether the directory is there now, so one left from an earlier run is
    // accepted.
    if (!std::filesystem::is_directory(dir, ec)) {
        std::fprintf(stderr, "error: cannot create '%s'\n", dir.c_str());
        return 1;
    }
    std::vector<soundgen::Recipe> recipes;
    soundgen::AddCombatSounds(recipes);
    soundgen::AddCreatureSounds(recipes);
    soundgen::AddInterfaceSounds(recipes);
    soundgen::AddMusic(recipes);
    // Samples are made only when a recipe's turn comes. The first failed write ends the run and
    // leaves the earlier clips on disk.
    for (const soundgen::Recipe& recipe : recipes) {
        const std::string path = dir + "/" + recipe._name + ".wav";
        if (!soundgen::WriteWav(path, recipe._make())) {
            std::fprintf(stderr, "error: cannot write '%s'\n", path.c_str());
            return 1;
        }
    }
    std::printf("soundgen: %zu clips in %s\n", recipes.size(), dir.c_str());
    return 0;
}
