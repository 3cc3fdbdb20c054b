#include "platform/assets/Paths.h"

namespace hh {

namespace {
std::string& AssetsDirStorage() {
    static std::string dir = "assets";
    return dir;
}
// None until the app (or a test) names one: a tool or test that forgot would otherwise leave the
// player's files in whatever folder it was started from.
std::string& DataDirStorage() {
    static std::string dir;
    return dir;
}
std::string& ConfigDirStorage() {
    static std::string dir;
    return dir;
}
}  // namespace

void Paths::SetAssetsDir(std::string dir) {
    AssetsDirStorage() = std::move(dir);
}
void Paths::SetDataDir(std::string dir) {
    DataDirStorage() = std::move(dir);
}
void Paths::SetConfigDir(std::string dir) {
    ConfigDirStorage() = std::move(dir);
}
const std::string& Paths::AssetsDir() {
    return AssetsDirStorage();
}
const std::string& Paths::DataDir() {
    return DataDirStorage();
}
const std::string& Paths::ConfigDir() {
    return ConfigDirStorage();
}

bool Paths::IsSafeName(const std::string& name) {
    if (name.empty() || name.front() == '.' || name.size() > 200)
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0' || c == ':')
            return false;
    return true;
}

bool Paths::AssetPath(const std::string& folder, const std::string& name,
                      const std::string& extension, std::string& out) {
    if (!IsSafeName(name))
        return false;
    out = AssetsDir() + "/" + folder + "/" + name + extension;
    return true;
}

}  // namespace hh
