#pragma once

#include <string>

namespace hh {

// The packaged assets folder (read-only content), the writable data folder (progress, the
// localization copy) and the settings folder (the player's choices, settings.json). The app
// sets all three at start-up.
class Paths {
public:
    static void SetAssetsDir(std::string dir);
    static void SetDataDir(std::string dir);
    static void SetConfigDir(std::string dir);
    static const std::string& AssetsDir();
    static const std::string& DataDir();
    static const std::string& ConfigDir();
    // A file of the assets folder by a content name; false for a name that could leave the
    // folder (a separator, a leading dot) or is empty.
    static bool AssetPath(const std::string& folder, const std::string& name,
                          const std::string& extension, std::string& out);
    static bool IsSafeName(const std::string& name);
};

}  // namespace hh
