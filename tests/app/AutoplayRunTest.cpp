// Whole games played by the autoplay bot through the touch controls, headless: the soak of the
// first map, banking after a number of rounds, the menu's errands, and a recording of a bot
// run that replays to the same game.
#include <fstream>

#include "AppRun.h"
#include "platform/store/Store.h"

namespace {

using hh::test::RunHeadless;

// A player who has been through the menu once: the first-run keys are written, so the guns
// owned from the start drop as bonuses.
std::string VisitedDataDir(const hh::test::TempDir& dir) {
    const std::string data = (dir / "data").string();
    RunHeadless("Main Menu", {"--frames", "2"}, {}, data);
    return data;
}

// What must hold of any map game the report shows, however it was played.
void ExpectGameAddsUp(const nlohmann::json& report) {
    EXPECT_TRUE(report.at("errors").empty()) << report.at("errors").dump();
    const nlohmann::json& game = report.at("game");
    EXPECT_EQ(game.at("killsByWeapons").get<int>() + game.at("killsByCar").get<int>(),
              hh::test::QuotasOfRounds(game.at("roundsEnded").get<int>()) +
                  game.at("roundKills").get<int>())
        << game.dump();
    // Every zombie of the pool is either out in the level or back in the pool.
    const nlohmann::json& zombies = report.at("zombies");
    const int active = zombies.at("active");
    EXPECT_EQ(active, zombies.at("spawns").get<int>() - zombies.at("returned").get<int>());
    EXPECT_LE(active, zombies.at("pool").get<int>());
    int inStates = 0;
    for (const auto& [state, count] : zombies.at("states").items())
        inStates += count.get<int>();
    EXPECT_EQ(inStates, active) << zombies.dump();
    EXPECT_EQ(game.at("liveZombies").get<int>(),
              zombies.at("spawns").get<int>() - zombies.at("deaths").get<int>());
}

}  // namespace

// A minute of the farm (three rounds): the bot ends rounds and leaves the game's books and the
// zombie pool as they must be. The hour-long soak in the sanitizer build is tools/soak.
TEST(AutoplaySoak, AMinuteOfTheFarmEndsRoundsAndAddsUp) {
    const hh::test::TempDir dir("hh-autoplay");
    const nlohmann::json report = RunHeadless(
        "Old Farm", {"--autoplay", "--seed", "7", "--seconds", "60"}, {}, VisitedDataDir(dir));
    ExpectGameAddsUp(report);
    const nlohmann::json& games = report.at("games");
    ASSERT_FALSE(games.empty());
    int rounds = 0;
    for (const nlohmann::json& game : games) {
        EXPECT_EQ(game.at("map"), "Old Farm");
        rounds += game.at("rounds").get<int>();
    }
    EXPECT_GE(rounds, 2) << games.dump();
    EXPECT_EQ(games.back().at("end"), "running");
    EXPECT_EQ(games.back().at("killsByWeapons"), report.at("game").at("killsByWeapons"));
    EXPECT_EQ(games.back().at("killsByCar"), report.at("game").at("killsByCar"));
    EXPECT_GT(report.at("bot").at("taps").get<int>(), 0);
    EXPECT_GT(report.at("bot").at("decisions").get<int>(), 0);
}

// After the rounds asked for, the bot banks at the tally: the run stops in the menu, and the
// store holds what the tally paid, 5 money a kill and a spare for every four run over.
TEST(AutoplayRun, BanksAfterItsRoundsAndTheStoreHoldsThePayout) {
    const hh::test::TempDir dir("hh-autoplay");
    const std::string data = VisitedDataDir(dir);
    const nlohmann::json report =
        RunHeadless("Old Farm",
                    {"--autoplay", "--seed", "5", "--autoplay-rounds", "2", "--until-scene",
                     "Main Menu", "--seconds", "1800"},
                    {}, data);
    EXPECT_TRUE(report.at("errors").empty()) << report.at("errors").dump();
    EXPECT_EQ(report.at("scene"), "Main Menu");
    const nlohmann::json& games = report.at("games");
    ASSERT_EQ(games.size(), 1u) << games.dump();
    const nlohmann::json& game = games[0];
    EXPECT_EQ(game.at("end"), "banked");
    EXPECT_EQ(game.at("rounds"), 2);
    const int kills = game.at("killsByWeapons").get<int>() + game.at("killsByCar").get<int>();
    EXPECT_EQ(game.at("banked").at("money"), 5 * kills);
    EXPECT_EQ(game.at("banked").at("spares"), game.at("killsByCar").get<int>() / 4);
    hh::ProgressStore store;
    ASSERT_TRUE(store.Open(data));
    EXPECT_EQ(store.Read("Money"), game.at("banked").at("money").get<int>());
    EXPECT_EQ(store.Read("Spares"), game.at("banked").at("spares").get<int>());
}

// With money and spares in the bank the bot spends them as a player would, by taps alone,
// then plays the best map it has.
TEST(AutoplayRun, InTheMenuItResearchesBuysUpgradesAndPlaysTheNewMap) {
    const hh::test::TempDir dir("hh-autoplay");
    const std::string data = VisitedDataDir(dir);
    {
        hh::ProgressStore store;
        ASSERT_TRUE(store.Open(data));
        store.Write("Money", 3000);
        store.Write("Spares", 3);
    }
    const nlohmann::json report = RunHeadless(
        "Main Menu",
        {"--autoplay", "--seed", "5", "--until-scene", "Gas Station", "--seconds", "300"}, {},
        data);
    EXPECT_TRUE(report.at("errors").empty()) << report.at("errors").dump();
    EXPECT_EQ(report.at("scene"), "Gas Station");
    hh::ProgressStore store;
    ASSERT_TRUE(store.Open(data));
    EXPECT_EQ(store.Read("IsMap_1_Researched"), 1);
    EXPECT_EQ(store.Read("Car_1_IsPurchased"), 1);
    EXPECT_EQ(store.Read("UsedCarID"), 1);
    // Three spares: levels 1 then 2 of the new vehicle.
    EXPECT_EQ(store.Read("Car_1_Speed") + store.Read("Car_1_Fuel"), 2);
    EXPECT_EQ(store.Read("Spares"), 0);
    EXPECT_LT(store.Read("Money"), 3000);
    EXPECT_GE(store.Read("Money"), 0);
}

// Everything the bot does goes through the input queue, so its recording replays the same
// game with the same seed.
TEST(AutoplayRun, ARecordedBotRunReplaysToTheSameGame) {
    const hh::test::TempDir dir("hh-autoplay");
    const std::string data = VisitedDataDir(dir);
    const std::string script = (dir / "bot.txt").string();
    const nlohmann::json played = RunHeadless(
        "Old Farm", {"--autoplay", "--seed", "7", "--seconds", "40", "--record", script}, {}, data);
    std::ifstream in(script);
    const std::string recorded((std::istreambuf_iterator<char>(in)), {});
    const nlohmann::json replayed =
        RunHeadless("Old Farm", {"--seed", "7", "--seconds", "40"}, recorded, data);
    EXPECT_GT(played.at("bot").at("taps").get<int>(), 0);
    EXPECT_EQ(played.at("game"), replayed.at("game"));
    // The same games, whatever memory the two processes happened to take.
    auto games = [](nlohmann::json report) {
        for (nlohmann::json& game : report.at("games"))
            game.erase("peakMemoryKb");
        return report.at("games");
    };
    EXPECT_EQ(games(played), games(replayed));
    EXPECT_EQ(played.at("player").at("shots"), replayed.at("player").at("shots"));
}
