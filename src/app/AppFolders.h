#pragma once

#include <string>
#include <vector>

namespace hh {

// Where the game's folders are on this machine.
class AppFolders {
public:
    // The folder the running binary is in.
    static std::string ExecutableDir();
    // Where the packaged assets are looked for, in order: the installed folder (its place
    // relative to the installed binary is compiled in), then assets/ beside the binary.
    static std::vector<std::string> AssetsCandidates();
    // The first candidate holding scenes; empty when none does.
    static std::string FindAssetsDir();
    // Settings kept in the data folder by earlier versions move to the settings folder once;
    // one already there wins and the old file is left alone. Returns the folder this run's
    // settings are in: the data folder still when the move failed (with a warning logged).
    static std::string AdoptOldSettings(const std::string& dataDir, const std::string& configDir);
};

}  // namespace hh
