// The browser build's command line is its page's address: each parameter a flag by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/QueryArguments.h"

using hh::ArgumentsFromQuery;
using hh::QueryArguments;

namespace {
using Args = std::vector<std::string>;

// What the desktop's parser makes of the arguments: the options, or its one error line.
std::string ParseError(const QueryArguments& q, hh::AppOptions& options) {
    std::vector<const char*> argv;
    for (const std::string& a : q._args)
        argv.push_back(a.c_str());
    std::string error;
    hh::ParseCommandLine(int(argv.size()), argv.data(), options, error);
    return error;
}
}  // namespace

TEST(QueryArguments, ParametersBecomeTheFlagsOfTheSameName) {
    const struct {
        const char* _query;
        Args _args;  // after the program's name
    } cases[] = {
        {"", {}},
        {"?", {}},
        {"?scene=Old%20Farm&seed=5&autoplay=1&autoplay-rounds=1&ads=finished&quality=low",
         {"--scene", "Old Farm", "--seed", "5", "--autoplay", "--autoplay-rounds", "1", "--ads",
          "finished", "--quality", "low"}},
        {"scene=Old+Farm", {"--scene", "Old Farm"}},
        {"?until-scene=Main%20Menu&frames=600&seconds=2.5",
         {"--until-scene", "Main Menu", "--frames", "600", "--seconds", "2.5"}},
        // Switches: on with a true value or none, left out when off.
        {"?autoplay&verbose=true", {"--autoplay", "--verbose"}},
        {"?autoplay=0&verbose=off", {}},
        // Empty parts and a repeated flag: the last one wins, as on a command line.
        {"?&seed=1&&seed=2&", {"--seed", "1", "--seed", "2"}},
        // Escapes as a browser writes them, a broken one kept as typed, bytes beyond ASCII.
        {"?scene=100%25%20Farm", {"--scene", "100% Farm"}},
        {"?scene=Farm%2", {"--scene", "Farm%2"}},
        {"?scene=%C3%A9t%C3%A9", {"--scene", "\xC3\xA9t\xC3\xA9"}},
        {"?scene=a%26b%3Dc", {"--scene", "a&b=c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c._query);
        const QueryArguments q = ArgumentsFromQuery(c._query);
        Args expected = {"hordehunt"};
        expected.insert(expected.end(), c._args.begin(), c._args.end());
        EXPECT_EQ(q._args, expected);
        EXPECT_TRUE(q._warnings.empty());
        EXPECT_EQ(q._error, "");
    }

    // The options come out as the same command line gives them.
    hh::AppOptions options;
    EXPECT_EQ(
        ParseError(ArgumentsFromQuery("?scene=Old%20Farm&seed=5&autoplay=1&quality=low"), options),
        "");
    EXPECT_EQ(options._scene, "Old Farm");
    EXPECT_EQ(options._seed, 5u);
    EXPECT_TRUE(options._autoplay);
    ASSERT_TRUE(options._quality);
    EXPECT_EQ(*options._quality, hh::GraphicsQuality::Low);
}

TEST(QueryArguments, DesktopFlagsAndStrangersAreLeftOutWithOneWarningEach) {
    const QueryArguments q = ArgumentsFromQuery(
        "?headless=1&data-dir=/tmp&config-dir=/etc&record=a.txt&replay=b.txt&report=r.json"
        "&screenshot=s.png&window=800x600&assets=/x&scene=Sandbox&fbclid=abc&--seed=3&=5");
    EXPECT_EQ(q._args, (Args{"hordehunt", "--scene", "Sandbox"}));
    EXPECT_EQ(q._error, "");
    ASSERT_EQ(q._warnings.size(), 12u);
    const char* desktopOnly[] = {"headless", "data-dir",   "config-dir", "record", "replay",
                                 "report",   "screenshot", "window",     "assets"};
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(q._warnings[i], std::string("'") + desktopOnly[i] +
                                      "' has no meaning in a browser; it is left out");
    EXPECT_EQ(q._warnings[9], "'fbclid' is not a flag of the game; it is left out");
    EXPECT_EQ(q._warnings[10], "'--seed' is not a flag of the game; it is left out");
    EXPECT_EQ(q._warnings[11], "'' is not a flag of the game; it is left out");
}

// A bad value gives the very line the desktop exits 2 with; a switch given a value that is
// neither on nor off is refused by the address itself.
TEST(QueryArguments, BadValuesGiveTheDesktopsErrorLine) {
    const struct {
        const char* _query;
        const char* _error;
    } cases[] = {
        {"?seed=x", "--seed needs a whole number >= 0, got 'x'"},
        {"?frames=-1", "--frames needs a whole number >= 0, got '-1'"},
        {"?quality=ultra", "--quality needs low, medium or high, got 'ultra'"},
        {"?ads=maybe", "--ads needs ready, none, failed, skipped or finished, got 'maybe'"},
        {"?scene=", "--scene needs a name"},
        {"?scene", "--scene needs a name"},
        {"?until-scene=", "--until-scene needs a name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c._query);
        const QueryArguments q = ArgumentsFromQuery(c._query);
        EXPECT_EQ(q._error, "");
        hh::AppOptions options;
        EXPECT_EQ(ParseError(q, options), c._error);
    }
    const QueryArguments q = ArgumentsFromQuery("?autoplay=maybe&seed=2");
    EXPECT_EQ(q._error, "--autoplay is on or off (1 or 0), got 'maybe'");
}
