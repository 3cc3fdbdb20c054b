#include "platform/assets/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace hh {

namespace {

// The player's home, never the folder the game was started from (a build tree, a test's
// folder): without HOME the account's home stands in, as it does for "~".
std::string HomeDir() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* account = ::getpwuid(::getuid());
        home = account ? account->pw_dir : nullptr;
    }
    return home && *home ? std::string(home) : std::string();
}

std::string GameFolder(const char* variable, const char* underHome) {
    // A relative value would follow the working directory about; the rules say to ignore it.
    if (const char* base = std::getenv(variable); base && base[0] == '/')
        return std::string(base) + "/hordehunt";
    const std::string home = HomeDir();
    return home.empty() ? home : home + "/" + underHome + "/hordehunt";
}

}  // namespace

std::string UserFolders::DataDir() {
    return GameFolder("XDG_DATA_HOME", ".local/share");
}

std::string UserFolders::ConfigDir() {
    return GameFolder("XDG_CONFIG_HOME", ".config");
}

}  // namespace hh
