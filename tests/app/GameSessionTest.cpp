// One run of the game stepped frame by frame, as the browser's animation frame steps it: it
// ends by itself where the command line says, and its report can be read at any moment.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/render/Window.h"
#include "support/TempDir.h"

namespace {

// Gathers the names at the top level of `object` only and drops the values, so two reports can be
// compared by shape even where their values differ. A nested section needs a call of its own.
std::set<std::string> KeysOf(const nlohmann::json& object) {
    std::set<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.insert(key);
    return keys;
}

// Gives each test its own temporary folder for game data and reports, and empties the shared error
// log first, so errors logged by an earlier test are not counted here.
struct GameSessionRun : ::testing::Test {
    hh::test::TempDir _dir{"hh-session"};
    hh::AppOptions _options;
    GameSessionRun() {
        hh::Log::ClearErrors();
        hh::Paths::SetAssetsDir(HH_TEST_ASSETS_DIR);
        hh::Paths::SetDataDir((_dir / "data").string());
        _options._headless = true;
    }
    // Starts a session from `_options` as they stand at the call, so a test sets them first.
    // Returns null when the start fails, and checks the status either way: 0 with a session, 2
    // without.
    std::unique_ptr<hh::GameSession> Start() {
        // Neither expected status, so a start that leaves it unset fails the check below.
        int status = -1;
        std::unique_ptr<hh::GameSession> session =
            hh::GameSession::Start(_options, nullptr, status);
        EXPECT_EQ(status, session ? 0 : 2);
        return session;
    }
};

}  // namespace

TEST_F(GameSessionRun, ACountedRunStepsItsFramesThenStopsAndItsLiveReportIsTheFilesReport) {
    _options._scene = "Old Farm";
    _options._frames = 30;
    _options._report = (_dir / "report.json").string();
    std::unique_ptr<hh::GameSession> session = Start();
    ASSERT_TRUE(session);

    // Step() already answers false on the call that runs the last frame, so 30 frames give 29 true
    // answers.
    int answeredMore = 0;
    while (session->Step()) {
        ++answeredMore;
        if (session->Frames() == 10) {
            // Mid-run, the live report already has the sections a finished run writes.
            const nlohmann::json live = session->Report();
            EXPECT_EQ(live["frames"], 10);
            EXPECT_EQ(live["scene"], "Old Farm");
            EXPECT_EQ(live["canvas"]["sticks"].size(), 2u) << live["canvas"].dump();
        }
    }
    EXPECT_EQ(answeredMore, 29);
    EXPECT_EQ(session->Frames(), 30u);
    // Stepping a finished run does nothing more.
    EXPECT_FALSE(session->Step());
    EXPECT_EQ(session->Frames(), 30u);

    EXPECT_EQ(session->Finish(), 0);
    EXPECT_EQ(session->Finish(), 0) << "a second finish answers the same and writes nothing new";
    // Read after Finish(), which writes the report.
    nlohmann::json written;
    std::ifstream(_options._report) >> written;
    const nlohmann::json live = session->Report();
    EXPECT_EQ(KeysOf(live), KeysOf(written));
    for (const char* section : {"canvas", "input", "audio", "player", "game"}) {
        SCOPED_TRACE(section);
        ASSERT_TRUE(live.contains(section));
        EXPECT_EQ(KeysOf(live[section]), KeysOf(written[section]));
    }
    EXPECT_EQ(live["frames"], written["frames"]);
    EXPECT_TRUE(live["errors"].empty()) << live["errors"].dump();
}

TEST_F(GameSessionRun, RunsEndWhereTheOptionsSayOrNeverStartOnBadContent) {
    struct Case {
        const char* _name;
        // An empty limit means the option was not given, which differs from 0: zero frames runs
        // none, while no limit at all runs to the cap of 600.
        std::optional<int64_t> _frames;
        std::optional<double> _seconds;
        uint64_t _framesRun;
    } cases[] = {
        {"no frames at all", 0, {}, 0},
        {"one frame", 1, {}, 1},
        {"half a second of game time", {}, 0.5, 30},
        {"headless without a count stops at its cap", {}, {}, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c._name);
        _options._scene = "Empty";
        // The cases share `_options`, so both limits are assigned each time, even when empty;
        // otherwise one case's limit would carry over into the next.
        _options._frames = c._frames;
        _options._seconds = c._seconds;
        std::unique_ptr<hh::GameSession> session = Start();
        ASSERT_TRUE(session);
        while (session->Step()) {
        }
        EXPECT_EQ(session->Frames(), c._framesRun);
        EXPECT_EQ(session->Finish(), 0);
    }

    _options._scene = "No Such Scene";
    EXPECT_FALSE(Start());
    EXPECT_FALSE(hh::Log::Errors().empty());
}
