#pragma once

#include <string>

namespace hh {

// The packaged assets folder (read-only content) and the writable data folder (progress,
// the localization copy). The app sets both at start-up.
class Paths {
public:
    static void SetAssetsDir(std::string dir);
    static void SetDataDir(std::string dir);
    static const std::string& AssetsDir();
    static const std::string& DataDir();
    // A file of the assets folder by a content name; false for a name that could leave the
    // folder (a separator, a leading dot) or is empty.
    static bool AssetPath(const std::string& folder, const std::string& name,
                          const std::string& extension, std::string& out);
    static bool IsSafeName(const std::string& name);
};

}  // namespace hh
