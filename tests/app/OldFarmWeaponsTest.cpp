// Old Farm's weapons as a player who came through the menu meets them: the melee weapon in hand
// from the start, bonuses dropping while round 1 goes on, a firearm found, fired dry and the
// melee weapon back in hand.
#include <cmath>
#include <sstream>
#include <string>

#include "AppRun.h"
#include "platform/store/Store.h"
#include "progress/ProgressKeys.h"

namespace {
constexpr double kFrame = 1.0 / 60;
constexpr double kRunSpeed = 6.5;

// A data folder as the menu leaves it on a first run: weapons 0 to 2 owned, weapon 0 chosen.
class FirstRunData {
public:
    FirstRunData() {
        hh::ProgressStore store;
        EXPECT_TRUE(store.Open(_dir.String()));
        hh::ProgressKeys::RunFirstTimeInitialization(store);
    }
    nlohmann::json Run(int frames, int seed, const std::string& script) const {
        return hh::test::RunHeadless("Old Farm",
                                     {"--frames", std::to_string(frames), "--seed",
                                      std::to_string(seed), "--data-dir", _dir.String()},
                                     script);
    }

private:
    hh::test::TempDir _dir{"hh-weapons"};
};

// Holds the aim stick to the right from the first frame: the melee weapon swings at whatever
// comes in from that side.
const std::string kHoldAim = "0 key Right down\n";

// From `frame` on, sweeps the aim stick round and round, a third of a turn a tenth of a second,
// so shots go out all round the player.
std::string SweepAim(int frame, int frames) {
    std::ostringstream s;
    for (int f = frame; f < frame + frames; f += 6) {
        const double a = (f - frame) / 6 * 0.35;
        s << f << " axis Horizontal 2 " << std::cos(a) << "\n"
          << f << " axis Vertical 2 " << std::sin(a) << "\n";
    }
    return s.str();
}
}  // namespace

TEST(OldFarmWeapons, TheStartingMeleeWeaponIsInHandAtTheSecondFrame) {
    const FirstRunData data;
    const nlohmann::json r = data.Run(2, 1, "");
    EXPECT_TRUE(r.at("errors").empty()) << r.at("errors").dump();
    const auto& player = r.at("player");
    EXPECT_EQ(player.at("weaponId"), 3);
    EXPECT_EQ(player.at("pickups").at("weapon"), 1);
    EXPECT_EQ(player.at("shots"), 0);
    EXPECT_EQ(r.at("game").at("bonusesLying"), 0) << "the bonus at the feet is already taken";
}

TEST(OldFarmWeapons, HoldingTheAimStickKillsTheIncomingZombiesWithTheMeleeWeapon) {
    const FirstRunData data;
    const nlohmann::json r = data.Run(60 * 60, 1, kHoldAim);
    EXPECT_TRUE(r.at("errors").empty()) << r.at("errors").dump();
    const auto& kills = r.at("game").at("killsBy");
    EXPECT_GE(kills.at("melee").get<int>(), 1) << kills.dump();
    EXPECT_EQ(r.at("game").at("killsByWeapons"), kills.at("melee"));
    EXPECT_EQ(r.at("player").at("shots"), 0) << "a melee weapon never fires";
}

TEST(OldFarmWeapons, BonusesDropWithinTheAuthoredWaits) {
    const FirstRunData data;
    // Swinging all round keeps the player going; a won round's tally or a death freezes game
    // time, and the drops wait in game time, so the bounds are checked against it.
    const nlohmann::json r = data.Run(90 * 60, 3, SweepAim(0, 90 * 60));
    const double seconds = r.at("time").get<double>();
    const auto& drops = r.at("game").at("bonusDrops");
    const double shortest = drops.at("waitBounds")[0].get<double>();
    const double longest = drops.at("waitBounds")[1].get<double>();
    ASSERT_LT(shortest, longest);
    ASSERT_GT(seconds, 2 * longest) << r.at("game").dump();
    // Each wait ends within the bounds, one frame after the last.
    const int waits = drops.at("waits").get<int>();
    EXPECT_GE(waits, int(seconds / (longest + kFrame))) << drops.dump();
    EXPECT_LE(waits, int(seconds / shortest)) << drops.dump();
    // A melee weapon drawn (two of the five a new player may find) drops nothing that time.
    const int count = drops.at("count").get<int>();
    EXPECT_GE(count, 1);
    EXPECT_LE(count, waits);
    const auto& times = drops.at("firstTimes");
    ASSERT_FALSE(times.empty());
    EXPECT_GE(times[0].get<double>(), shortest);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i].get<double>() - times[i - 1].get<double>(), shortest) << drops.dump();
    // What dropped lies about, bobbing between 0 and 0.3 above the ground, or was picked up.
    const auto& player = r.at("player");
    const int taken = player.at("pickups").at("weapon").get<int>() - 1 +
                      player.at("pickups").at("health").get<int>() +
                      player.at("pickups").at("fuel").get<int>();
    EXPECT_EQ(r.at("game").at("bonusesLying").get<int>() + taken, count);
    for (const auto& b : r.at("game").at("bonuses")) {
        const double y = b.at("position")[1].get<double>();
        EXPECT_GE(y, -1e-3) << b.dump();
        EXPECT_LE(y, 0.3 + 1e-3) << b.dump();
    }
}

TEST(OldFarmWeapons, AFoundFirearmFiresAtItsRateAndRunsDryIntoTheMeleeWeapon) {
    const FirstRunData data;
    // Stand swinging for 30 s, then run straight to a firearm that dropped meanwhile: the runs
    // are the same game up to the turn, so the firearm lies where the first run saw it.
    constexpr int kTurn = 30 * 60;
    for (int seed = 1; seed <= 24; ++seed) {
        const nlohmann::json before = data.Run(kTurn, seed, kHoldAim);
        if (before.at("player").at("pickups").at("weapon") != 1)
            continue;
        for (const auto& bonus : before.at("game").at("bonuses")) {
            if (bonus.at("kind") != "weapon" || bonus.at("weaponId") == 3)
                continue;
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + bonus.dump());
            const double x = bonus.at("position")[0].get<double>();
            const double z = bonus.at("position")[2].get<double>();
            const double distance = std::hypot(x, z);
            const int arrive = kTurn + int((distance / kRunSpeed + 0.3) * 60);
            std::ostringstream walk;
            walk << kHoldAim << kTurn << " key Right up\n"
                 << kTurn << " axis Horizontal 1 " << x / distance << "\n"
                 << kTurn << " axis Vertical 1 " << z / distance << "\n"
                 << arrive << " axis Horizontal 1 0\n"
                 << arrive << " axis Vertical 1 0\n";
            const nlohmann::json taken = data.Run(arrive, seed, walk.str());
            if (taken.at("player").at("pickups").at("weapon") != 2)
                continue;  // something stood in the way: try another
            const int rounds = bonus.at("ammo").get<int>();
            const double gap = bonus.at("shotGap").get<double>();
            EXPECT_EQ(taken.at("player").at("weaponId"), bonus.at("weaponId"));
            EXPECT_EQ(taken.at("player").at("ammo"), rounds);
            EXPECT_EQ(taken.at("player").at("shots"), 0);

            // Two seconds of the aim stick held: a shot about a tenth in, then one a gap.
            constexpr double kHeld = 2;
            const nlohmann::json firing =
                data.Run(arrive + int(kHeld * 60), seed, walk.str() + SweepAim(arrive, 4000));
            const int shots = firing.at("player").at("shots").get<int>();
            EXPECT_GE(shots, int(kHeld / gap) - 1);
            EXPECT_LE(shots, int(kHeld / gap) + 1);
            EXPECT_EQ(firing.at("player").at("ammo"), rounds - shots);

            // Held on, the rounds run out and the melee weapon comes back.
            const nlohmann::json dry = data.Run(arrive + int((rounds * gap * 1.2 + 1) * 60), seed,
                                                walk.str() + SweepAim(arrive, 4000));
            EXPECT_TRUE(dry.at("errors").empty()) << dry.at("errors").dump();
            EXPECT_EQ(dry.at("player").at("shots"), rounds);
            EXPECT_EQ(dry.at("player").at("ammo"), 0);
            EXPECT_EQ(dry.at("player").at("weaponId"), 3);
            return;
        }
    }
    FAIL() << "no seed of 24 dropped a firearm the player could run to within 30 s";
}
