// The first map run as a player would, with the keys a desktop player has: the pause, and the
// deaths with each kind of advert behind the continue.
#include <string>

#include "AppRun.h"

namespace {

// Taps `key` every `every` frames from frame `every` to `last`.
std::string TapEvery(const char* key, int every, int last) {
    // Each tap takes two script lines, the release one frame after the press. TapEvery("Return",
    // 20, 60) presses at frames 20, 40 and 60 and releases at 21, 41 and 61, so the last release
    // falls one frame after `last`. `every` must be at least 2: at 1 a release and the next press
    // would share a frame, and at 0 the loop would never end.
    std::string script;
    for (int frame = every; frame <= last; frame += every)
        script += std::to_string(frame) + " key " + key + " down\n" + std::to_string(frame + 1) +
                  " key " + key + " up\n";
    return script;
}

}  // namespace

TEST(DeathRun, TheAdvertRevivesTheStillPlayerOnceAndTheSecondDeathEndsTheGame) {
    // The still player dies the second time within half a minute of game time.
    const nlohmann::json r = hh::test::RunHeadless(
        "Old Farm", {"--ads", "finished", "--seconds", "60"}, TapEvery("Return", 20, 4800));
    EXPECT_TRUE(r.at("errors").empty()) << r.at("errors").dump();
    const auto& player = r.at("player");
    EXPECT_EQ(player.at("deaths"), 2);
    EXPECT_EQ(player.at("revives"), 1);
    EXPECT_EQ(player.at("alive"), false);
    const auto& ads = r.at("ads");
    EXPECT_EQ(ads.at("provider"), "finished");
    EXPECT_EQ(ads.at("shown"), 1) << "Return at the later death reaches no Watch button";
    EXPECT_EQ(ads.at("finished"), 1);
    const auto& game = r.at("game");
    EXPECT_EQ(game.at("state"), "over");
    EXPECT_EQ(game.at("timeScale"), 1) << "the game runs on behind the later death's panel";
    EXPECT_EQ(game.at("deathPanel").at("exits"), true);
}

TEST(DeathRun, EscapePausesTheGameAndEscapeAgainResumesIt) {
    const std::string pause = "100 key Escape down\n101 key Escape up\n";
    const nlohmann::json paused = hh::test::RunHeadless("Old Farm", {"--frames", "200"}, pause);
    EXPECT_EQ(paused.at("game").at("state"), "paused");
    EXPECT_EQ(paused.at("game").at("timeScale"), 0);
    // Game time stands still from the pause on: about 100 / 60 = 1.67 s, although the run lasts
    // 200 frames, which would be 3.33 s. The margin is two frames.
    EXPECT_NEAR(paused.at("time").get<double>(), 100 / 60.0, 2 / 60.0);

    const nlohmann::json resumed = hh::test::RunHeadless(
        "Old Farm", {"--frames", "200"}, pause + "150 key Escape down\n151 key Escape up\n");
    EXPECT_EQ(resumed.at("game").at("state"), "announcing");
    EXPECT_EQ(resumed.at("game").at("timeScale"), 1);
    // 100 frames before the pause and 50 after the resume make 150 frames, or 2.5 s. The 50 paused
    // frames in between add nothing.
    EXPECT_NEAR(resumed.at("time").get<double>(), 150 / 60.0, 2 / 60.0);
}

TEST(DeathRun, WithoutAnAdvertOrWithAFailedOneTheOfferRunsOutIntoTheExits) {
    struct Case {
        const char* mode;
        const char* offer;
    };
    for (const Case& c : {Case{"none", "Watch a video to continue"},
                          Case{"failed", "The video could not be loaded"}}) {
        SCOPED_TRACE(c.mode);
        // Frames, not game seconds: the frozen panel stops game time. Return keeps asking to watch.
        // The player falls within 25 s and the offer runs out 3.5 s later.
        const nlohmann::json r = hh::test::RunHeadless(
            "Old Farm", {"--ads", c.mode, "--frames", "3600"}, TapEvery("Return", 20, 3600));
        EXPECT_TRUE(r.at("errors").empty()) << r.at("errors").dump();
        EXPECT_EQ(r.at("player").at("deaths"), 1);
        EXPECT_EQ(r.at("player").at("revives"), 0);
        EXPECT_EQ(r.at("game").at("state"), "over");
        EXPECT_EQ(r.at("game").at("timeScale"), 0) << "the first death's panel keeps it frozen";
        const auto& panel = r.at("game").at("deathPanel");
        EXPECT_EQ(panel.at("offer"), c.offer);
        EXPECT_EQ(panel.at("exits"), true);
        int exits = 0;
        for (const auto& button : r.at("canvas").at("buttons"))
            if (button.at("name") == "Replay Button" || button.at("name") == "To Menu Button")
                exits += button.at("pressable").get<bool>() ? 1 : 0;
        EXPECT_EQ(exits, 2);
        EXPECT_EQ(r.at("ads").at("finished"), 0);
        EXPECT_EQ(r.at("ads").at("shown").get<int>() > 0, std::string(c.mode) == "failed");
    }
}
