#include "app/AppFolders.h"

#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/settings/SettingsFile.h"

namespace hh {

namespace fs = std::filesystem;

std::string AppFolders::ExecutableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

std::vector<std::string> AppFolders::AssetsCandidates() {
    const std::string here = ExecutableDir();
    // Relative to the binary, so an install moved as a whole (a staged package, another
    // prefix) still finds its assets.
    return {(fs::path(here) / HH_INSTALLED_ASSETS_DIR).lexically_normal().string(),
            here + "/assets"};
}

std::string AppFolders::FindAssetsDir() {
    std::error_code ec;
    for (const std::string& dir : AssetsCandidates())
        if (fs::is_directory(dir + "/scenes", ec))
            return dir;
    return {};
}

std::string AppFolders::AdoptOldSettings(const std::string& dataDir, const std::string& configDir) {
    const fs::path old = fs::path(dataDir) / SettingsFile::kFileName;
    const fs::path kept = fs::path(configDir) / SettingsFile::kFileName;
    std::error_code ec;
    if (!fs::is_regular_file(old, ec) || fs::exists(kept, ec) ||
        fs::equivalent(dataDir, configDir, ec))
        return configDir;
    fs::create_directories(configDir, ec);
    fs::rename(old, kept, ec);
    if (ec) {
        // Another file system: copy, then remove the old one only once the copy is whole.
        ec.clear();
        fs::copy_file(old, kept, ec);
        if (!ec)
            fs::remove(old, ec);
    }
    if (ec) {
        std::error_code ignored;
        fs::remove(kept, ignored);
        Log::Warning("cannot move the settings from '" + old.string() + "' to '" + configDir +
                     "': " + ec.message() + "; reading them where they are");
        return dataDir;
    }
    Log::Info("settings moved from '" + old.string() + "' to '" + kept.string() + "'");
    return configDir;
}

}  // namespace hh
