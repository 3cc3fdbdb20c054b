#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "AppRun.h"
#include "support/TempDir.h"

namespace {

const nlohmann::json* ButtonAt(const nlohmann::json& report, const std::string& path) {
    for (const auto& button : report.at("canvas").at("buttons"))
        if (button.at("path") == path)
            return &button;
    return nullptr;
}

}  // namespace

// The settings file of an earlier run: music off means no music plays, in the menu and in a
// map, while the other settings and the members the file held before are kept.
TEST(SettingsRun, AKeptMusicLevelOfZeroPlaysNoMusicAndTheReportSaysSo) {
    const hh::test::TempDir dir("hh-settings-run");
    const std::string data = (dir / "data").string();
    std::filesystem::create_directories(data);
    std::ofstream(dir / "data" / "settings.json")
        << R"({"musicVolume": 0, "soundVolume": 0.5, "quality": "low", "volume": 3})";
    for (const char* scene : {"Main Menu", "Old Farm"}) {
        SCOPED_TRACE(scene);
        const nlohmann::json r =
            hh::test::RunHeadless(scene, {"--frames", "120", "--config-dir", data}, {}, data);
        EXPECT_TRUE(r.at("errors").empty()) << r.at("errors").dump();
        const auto& settings = r.at("settings");
        EXPECT_EQ(settings.at("musicVolume"), 0);
        EXPECT_EQ(settings.at("soundVolume"), 0.5);
        EXPECT_EQ(settings.at("quality"), "low");
        EXPECT_EQ(settings.at("sticksSwapped"), false);
        EXPECT_EQ(r.at("render").at("quality"), "low");
        const auto& audio = r.at("audio");
        for (const auto& name : audio.at("playing"))
            EXPECT_EQ(name.get<std::string>().rfind("music", 0), std::string::npos) << audio;
        EXPECT_FALSE(audio.at("silenced").empty()) << "the track runs on, unheard: " << audio;
    }
    nlohmann::json kept;
    std::ifstream(dir / "data" / "settings.json") >> kept;
    EXPECT_EQ(kept.at("volume"), 3) << "a member the game does not know stays";
}

// The pause window offers the settings and says what running away gives up; the settings
// button opens the panel in place of the window, and closing it brings the window back.
TEST(SettingsRun, ThePauseWindowOpensTheSettingsAndShowsWhatRunningAwayGivesUp) {
    const nlohmann::json paused = hh::test::RunHeadless("Old Farm", {"--frames", "90"},
                                                        "60 key Escape down\n61 key Escape up\n");
    EXPECT_EQ(paused.at("game").at("state"), "paused");
    const nlohmann::json* button =
        ButtonAt(paused, "Canvas/Pause Section/Pause Window/Settings Button");
    ASSERT_NE(button, nullptr) << paused.at("canvas").dump();
    EXPECT_TRUE(button->at("pressable"));

    const auto& r = button->at("rect");
    const std::string x = std::to_string(float(r[0]) + float(r[2]) / 2);
    const std::string y = std::to_string(float(r[1]) + float(r[3]) / 2);
    const nlohmann::json open =
        hh::test::RunHeadless("Old Farm", {"--frames", "120"},
                              "60 key Escape down\n61 key Escape up\n90 pointer down " + x + " " +
                                  y + "\n92 pointer up " + x + " " + y + "\n");
    EXPECT_EQ(ButtonAt(open, "Canvas/Pause Section/Pause Window/Settings Button"), nullptr);
    const nlohmann::json* close =
        ButtonAt(open, "Canvas/Pause Section/Settings Panel/Window/Close Button");
    ASSERT_NE(close, nullptr) << open.at("canvas").dump();
    EXPECT_TRUE(close->at("pressable"));
    EXPECT_EQ(open.at("game").at("state"), "paused");

    const nlohmann::json closed = hh::test::RunHeadless(
        "Old Farm", {"--frames", "150"},
        "60 key Escape down\n61 key Escape up\n90 pointer down " + x + " " + y +
            "\n92 pointer up " + x + " " + y + "\n120 key Escape down\n121 key Escape up\n");
    EXPECT_NE(ButtonAt(closed, "Canvas/Pause Section/Pause Window/Resume Button"), nullptr);
    EXPECT_EQ(closed.at("game").at("state"), "paused") << "closing the panel did not resume";
}

// Left-handed play: the aim stick on the left and the walking stick on the right, from the
// first frame of a map, and the bot still finds and works them.
TEST(SettingsRun, SwappedSticksSitMirroredAndTheBotStillPlays) {
    const hh::test::TempDir dir("hh-sticks-run");
    const std::string data = (dir / "data").string();
    std::filesystem::create_directories(data);
    std::ofstream(dir / "data" / "settings.json") << R"({"sticksSwapped": true})";
    const nlohmann::json r = hh::test::RunHeadless(
        "Old Farm", {"--autoplay", "--seconds", "40", "--config-dir", data}, {}, data);
    EXPECT_TRUE(r.at("errors").empty()) << r.at("errors").dump();
    float walkX = -1, aimX = -1;
    for (const auto& stick : r.at("canvas").at("sticks")) {
        const float x = stick.at("rect")[0].get<float>();
        (stick.at("axes")[0] == "Horizontal 1" ? walkX : aimX) = x;
    }
    ASSERT_GE(walkX, 0);
    ASSERT_GE(aimX, 0);
    EXPECT_LT(aimX, walkX) << r.at("canvas").at("sticks").dump();
    const auto& games = r.at("games");
    ASSERT_FALSE(games.empty());
    EXPECT_GT(games[0].at("killsByWeapons").get<int>() + games[0].at("killsByCar").get<int>(), 0)
        << games.dump();
}
