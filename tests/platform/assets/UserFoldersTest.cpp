// The player's folders as the XDG base-directory rules name them.
#include "platform/assets/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include "support/ScopedEnv.h"

namespace {

using hh::test::ScopedEnv;

TEST(UserFolders, AbsoluteXdgFoldersAreUsedAndAnythingElseGivesTheHomeDefault) {
    const struct {
        const char* _xdg;  // the value of both variables; null: unset
        const char* _data;
        const char* _config;
    } cases[] = {
        {"/srv/xdg", "/srv/xdg/hordehunt", "/srv/xdg/hordehunt"},
        {nullptr, "/home/p/.local/share/hordehunt", "/home/p/.config/hordehunt"},
        {"", "/home/p/.local/share/hordehunt", "/home/p/.config/hordehunt"},
        // A relative folder would move with the working directory; the rules say to ignore it.
        {"relative/xdg", "/home/p/.local/share/hordehunt", "/home/p/.config/hordehunt"},
        {"./xdg", "/home/p/.local/share/hordehunt", "/home/p/.config/hordehunt"},
    };
    const ScopedEnv home("HOME", "/home/p");
    for (const auto& c : cases) {
        const ScopedEnv data("XDG_DATA_HOME", c._xdg);
        const ScopedEnv config("XDG_CONFIG_HOME", c._xdg);
        const std::string what = c._xdg ? c._xdg : "(unset)";
        EXPECT_EQ(hh::UserFolders::DataDir(), c._data) << what;
        EXPECT_EQ(hh::UserFolders::ConfigDir(), c._config) << what;
    }
}

}  // namespace
