#pragma once

#include <string>

namespace hh {

// The two folders the game reads and writes: the packaged, read-only assets and the player's
// writable data folder. The app sets both once at start-up, before any scene loads.
class Paths {
public:
    static void SetAssetsDir(std::string dir);
    static void SetDataDir(std::string dir);
    static const std::string& AssetsDir();
    static const std::string& DataDir();
};

}  // namespace hh
