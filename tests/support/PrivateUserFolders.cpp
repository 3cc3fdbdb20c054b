// Linked into every test runner: the player's own folders ($XDG_DATA_HOME, $XDG_CONFIG_HOME)
// point into a fresh folder of the process's own before any test runs, so a run that names no
// --data-dir or --config-dir never reads or writes the settings and progress of whoever runs
// the tests, and runners side by side never share them.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/TempDir.h"

namespace {

struct PrivateUserFolders {
    PrivateUserFolders() {
        ::setenv("XDG_DATA_HOME", (_dir / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (_dir / "config").c_str(), 1);
    }
    hh::test::TempDir _dir{"hh-user"};
};

const PrivateUserFolders kFolders;

}  // namespace
