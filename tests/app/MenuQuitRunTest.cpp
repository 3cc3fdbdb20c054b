// Leaving the game from the title board as a desktop player does: the Quit entry or Escape
// asks, Return or the question's Quit button ends the run, Escape or Cancel goes back to the
// board, and none of these taps flips the board behind them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "AppRun.h"

namespace {

// Taps sit on the reference canvas: the entry at the top left under Settings, the question's
// Quit left of the middle and Cancel right of it.
constexpr const char* kTapQuitEntry = "10 pointer down 101 118\n12 pointer up 101 118\n";
constexpr const char* kTapQuit = "30 pointer down 465 430\n32 pointer up 465 430\n";
constexpr const char* kTapCancel = "30 pointer down 815 430\n32 pointer up 815 430\n";
constexpr const char* kEscape = "10 key Escape down\n11 key Escape up\n";

TEST(MenuQuitRun, TheTitleBoardAsksBeforeTheGameEnds) {
    const struct {
        const char* _what;
        std::string _script;
        int64_t _frames;  // the run's length: 120 unless it quit
        bool _asked;      // the question shows at the end (a quit ends the run with it up)
    } cases[] = {
        {"the entry asks", kTapQuitEntry, 120, true},
        {"Escape asks", kEscape, 120, true},
        {"Cancel goes back", std::string(kTapQuitEntry) + kTapCancel, 120, false},
        {"Escape twice goes back", std::string(kEscape) + "30 key Escape down\n31 key Escape up\n",
         120, false},
        {"the question's Quit ends the run", std::string(kTapQuitEntry) + kTapQuit, 33, true},
        {"Return ends the run", std::string(kEscape) + "30 key Return down\n31 key Return up\n", 31,
         true},
        // Escape closes the settings panel over the board; it does not also ask.
        {"Escape closes the settings first",
         "10 pointer down 101 46\n12 pointer up 101 46\n30 key Escape down\n31 key Escape up\n",
         120, false},
    };
    for (const auto& c : cases) {
        const nlohmann::json report =
            hh::test::RunHeadless("Main Menu", {"--frames", "120"}, c._script);
        EXPECT_EQ(report.at("frames"), c._frames) << c._what;
        const nlohmann::json& menu = report.at("menu");
        // Still the title board: no tap went through to it.
        EXPECT_EQ(menu.at("state"), "Main") << c._what;
        EXPECT_EQ(menu.at("quit").at("asked"), c._asked) << c._what;
        EXPECT_EQ(menu.at("quit").at("offered"), true) << c._what;
        EXPECT_TRUE(report.at("errors").empty()) << c._what << ": " << report.at("errors");
    }
}

// The entry is the title board's on a desktop: a finger on the screen makes it a touch
// screen's game, which is left from the phone (the finger is held, so the board has not
// flipped yet), and the boards behind the title board have none.
TEST(MenuQuitRun, TheEntryShowsOnlyOnADesktopsTitleBoard) {
    const struct {
        const char* _what;
        const char* _script;
        const char* _state;
    } cases[] = {
        {"a touch screen", "10 touch 1 down 640 360\n", "Main"},
        {"the selector board", "10 key Return down\n11 key Return up\n", "Selector"},
    };
    for (const auto& c : cases) {
        const nlohmann::json report =
            hh::test::RunHeadless("Main Menu", {"--frames", "60"}, c._script);
        const nlohmann::json& menu = report.at("menu");
        EXPECT_EQ(menu.at("state"), c._state) << c._what;
        EXPECT_EQ(menu.at("quit").at("offered"), false) << c._what;
        for (const nlohmann::json& target : menu.at("targets"))
            EXPECT_NE(target.at("path"), "Canvas/Quit Button") << c._what << ": " << target;
    }
}

}  // namespace
