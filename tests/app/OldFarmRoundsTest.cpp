// The first map played headless with nobody at the sticks: round 1 is announced, its first
// zombies climb out and reach the still player, and the run report adds up.
#include "AppRun.h"

using hh::test::QuotasOfRounds;

// Two separate runs look at the same round at two moments: at 4.5 s, before anything has spawned,
// and at 7 s, when one or two zombies are out.
TEST(OldFarmRounds, RoundOneIsAnnouncedThenItsFirstZombiesClimbOut) {
    const nlohmann::json announcing = hh::test::RunHeadless("Old Farm", {"--seconds", "4.5"});
    EXPECT_TRUE(announcing.at("errors").empty()) << announcing.at("errors").dump();
    EXPECT_EQ(announcing.at("game").at("state"), "announcing");
    EXPECT_EQ(announcing.at("game").at("round"), 1);
    EXPECT_EQ(announcing.at("game").at("quota"), 4);
    EXPECT_EQ(announcing.at("game").at("spawned"), 0);
    EXPECT_EQ(announcing.at("zombies").at("active"), 0);
    EXPECT_EQ(announcing.at("zombies").at("pool"), 40);
    // With no zombie active there is no distance to give, so the report holds null and not a
    // number.
    EXPECT_TRUE(announcing.at("zombies").at("nearestDistance").is_null());

    const nlohmann::json fighting = hh::test::RunHeadless("Old Farm", {"--seconds", "7"});
    const auto& game = fighting.at("game");
    const auto& zombies = fighting.at("zombies");
    EXPECT_EQ(game.at("state"), "fighting");
    EXPECT_GE(game.at("spawned").get<int>(), 1);
    EXPECT_LE(game.at("spawned").get<int>(), 2);
    // Nobody has died this early, so each zombie spawned must still be active.
    EXPECT_EQ(zombies.at("active"), game.at("spawned"));
    // Climbing and hunting must account for the whole active count; a zombie already attacking or
    // dead would break the sum.
    const auto& states = zombies.at("states");
    EXPECT_EQ(states.at("climbing").get<int>() + states.at("hunting").get<int>(),
              zombies.at("active").get<int>());
}

TEST(OldFarmRounds, TheHordeReachesTheStillPlayerAndTheCountsAddUp) {
    // 3600 frames at 60 a second are one minute of play.
    const nlohmann::json r = hh::test::RunHeadless("Old Farm", {"--frames", "3600", "--seed", "7"});
    EXPECT_TRUE(r.at("errors").empty()) << r.at("errors").dump();
    EXPECT_LT(r.at("player").at("health").get<double>(), 100);
    const auto& game = r.at("game");
    const auto& zombies = r.at("zombies");
    // Every kill belongs either to the quota of an ended round or to the round going on. If the
    // ended rounds' quotas come to 4 and 2 more have died since, weapons and car together must
    // give 6.
    EXPECT_EQ(game.at("killsByWeapons").get<int>() + game.at("killsByCar").get<int>(),
              QuotasOfRounds(game.at("roundsEnded").get<int>()) + game.at("roundKills").get<int>());
    EXPECT_EQ(game.at("liveZombies").get<int>(),
              zombies.at("spawns").get<int>() - zombies.at("deaths").get<int>());
    EXPECT_LT(zombies.at("nearestDistance").get<double>(), 2.5);
    EXPECT_GE(zombies.at("states").at("attacking").get<int>(), 1);
}
