// The player's folders as the XDG base-directory rules name them.
#include "platform/assets/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets (or, with null, unsets) an environment variable for as long as it is held.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name))
            _old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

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
