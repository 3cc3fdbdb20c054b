// Old Farm as a new player meets it: walk right into the parked pickup, drive off, get out.
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <set>
#include <utility>

#include "AppRun.h"
#include "platform/store/Store.h"

namespace {
// Walk right into the vehicle, get in, hold the throttle for three seconds.
constexpr const char* kDriveOff =
    "0 key D down\n"
    "50 key D up\n"
    "60 key E down\n"
    "61 key E up\n"
    "70 key Space down\n"
    "250 key Space up\n";
// ...then brake (held longer it would reverse) and get out again; left alone the vehicle
// holds its brakes.
constexpr const char* kGetOut =
    "250 key S down\n"
    "280 key S up\n"
    "300 key E down\n"
    "301 key E up\n";

double HorizontalDistance(const nlohmann::json& a, const nlohmann::json& b) {
    return std::hypot(a[0].get<double>() - b[0].get<double>(),
                      a[2].get<double>() - b[2].get<double>());
}

// Where the farm parks the vehicle, as its scene file places "Level/Car Origin".
nlohmann::json ParkedSpot() {
    std::ifstream file(std::string(HH_TEST_ASSETS_DIR) + "/scenes/Old Farm.json");
    const nlohmann::json scene = nlohmann::json::parse(file, nullptr, false);
    if (scene.is_object())
        for (const nlohmann::json& top : scene.at("objects"))
            if (top.value("name", "") == "Level")
                for (const nlohmann::json& child : top.at("children"))
                    if (child.value("name", "") == "Car Origin")
                        return child.at("position");
    ADD_FAILURE() << "Old Farm.json places no Level/Car Origin";
    return {0, 0, 0};
}

// The vehicle stands where the farm parks it, on the player's right (the player starts at
// the origin), within walking reach of kDriveOff.
void ExpectParked(const nlohmann::json& position) {
    const nlohmann::json spot = ParkedSpot();
    EXPECT_LT(HorizontalDistance(position, spot), 0.5) << position << " against " << spot;
    EXPECT_GT(spot[0].get<double>(), 3) << "on the player's right";
    EXPECT_LT(spot[0].get<double>(), 7) << "a short walk away";
}
}  // namespace

TEST(DrivingRun, WalkInDriveOffAndGetOutBesideTheVehicle) {
    const nlohmann::json parked = hh::test::RunHeadless("Old Farm", {"--frames", "60"}, kDriveOff);
    ASSERT_TRUE(parked.contains("vehicle")) << parked.dump();
    const auto& start = parked.at("vehicle");
    EXPECT_EQ(start.at("id"), 0);
    EXPECT_EQ(start.at("active"), false);
    EXPECT_EQ(parked.at("player").at("inVehicle"), false);
    ExpectParked(start.at("position"));

    const nlohmann::json driving =
        hh::test::RunHeadless("Old Farm", {"--frames", "250"}, kDriveOff);
    EXPECT_TRUE(driving.at("errors").empty()) << driving.at("errors").dump();
    const auto& vehicle = driving.at("vehicle");
    EXPECT_EQ(driving.at("player").at("inVehicle"), true);
    EXPECT_EQ(vehicle.at("active"), true);
    EXPECT_GT(vehicle.at("speed").get<double>(), 8);
    EXPECT_LT(vehicle.at("fuel").get<double>(), start.at("fuel").get<double>());
    EXPECT_GT(vehicle.at("position")[2].get<double>() - ParkedSpot()[2].get<double>(), 10)
        << "it drove off along +z";
    EXPECT_LT(HorizontalDistance(driving.at("player").at("position"), vehicle.at("position")), 1e-3)
        << "the player rides along";

    const nlohmann::json out =
        hh::test::RunHeadless("Old Farm", {"--frames", "420"}, std::string(kDriveOff) + kGetOut);
    EXPECT_TRUE(out.at("errors").empty()) << out.at("errors").dump();
    EXPECT_EQ(out.at("player").at("inVehicle"), false);
    EXPECT_EQ(out.at("vehicle").at("active"), false);
    EXPECT_LT(out.at("vehicle").at("speed").get<double>(), 0.5) << "braked to a stop";
    EXPECT_NEAR(
        HorizontalDistance(out.at("player").at("position"), out.at("vehicle").at("position")), 3,
        0.5)
        << "put down 3 units beside the vehicle";
}

namespace {
// A headless Old Farm run on a progress store that holds `keys` beforehand.
nlohmann::json RunWithStore(std::initializer_list<std::pair<const char*, int>> keys) {
    // A new folder for each call, so no key from an earlier run leaks in. It has to outlive the
    // run below, which reads it.
    const hh::test::TempDir data("hh-store");
    {
        // The inner block ends the store's life before the app opens the same folder.
        hh::ProgressStore store;
        // EXPECT and not ASSERT, because a fatal assertion can only return from a void function.
        EXPECT_TRUE(store.Open(data.String()));
        for (const auto& [key, value] : keys)
            store.Write(key, value);
    }
    return hh::test::RunHeadless("Old Farm", {"--frames", "30", "--data-dir", data.String()});
}
}  // namespace

TEST(DrivingRun, SpeedAndFuelLevelsScaleTheChosenVehicle) {
    // Level 0 is written out for both keys, so the ratios below are measured against a vehicle
    // without upgrades.
    const nlohmann::json base = RunWithStore({{"Car_0_Speed", 0}, {"Car_0_Fuel", 0}});
    const nlohmann::json upgraded = RunWithStore({{"Car_0_Speed", 5}, {"Car_0_Fuel", 2}});
    const auto& a = base.at("vehicle");
    const auto& b = upgraded.at("vehicle");
    EXPECT_EQ(a.at("id"), 0);
    // The ratios fit 40% of the base value for each level: 1 + 5 * 0.4 = 3.0 for speed level 5,
    // and 1 + 2 * 0.4 = 1.8 for fuel level 2.
    EXPECT_NEAR(b.at("enginePower").get<double>() / a.at("enginePower").get<double>(), 3.0, 1e-6);
    EXPECT_NEAR(b.at("fuelCapacity").get<double>() / a.at("fuelCapacity").get<double>(), 1.8, 1e-6);
    EXPECT_NEAR(b.at("fuel").get<double>() / a.at("fuel").get<double>(), 1.8, 1e-6)
        << "a parked vehicle burns nothing: the starting fuel scales too";
}

TEST(DrivingRun, TheGarageChoiceIsTheVehicleOnTheFarm) {
    std::set<double> powers;
    for (int id = 0; id < 4; ++id) {
        SCOPED_TRACE(id);
        const nlohmann::json r = RunWithStore({{"UsedCarID", id}});
        EXPECT_TRUE(r.at("errors").empty()) << r.at("errors").dump();
        EXPECT_EQ(r.at("vehicle").at("id"), id);
        ExpectParked(r.at("vehicle").at("position"));
        powers.insert(r.at("vehicle").at("enginePower").get<double>());
    }
    EXPECT_EQ(powers.size(), 4u) << "four different vehicles";
}

TEST(DrivingRun, CirclingThroughTheHordeEndsTheRoundOnCarKillsAndPaysSpares) {
    // Get in, wait for round 1's zombies to climb out, then circle through them.
    const std::string circling = std::string(
        "0 key D down\n"
        "50 key D up\n"
        "60 key E down\n"
        "61 key E up\n"
        "480 key W down\n"
        "480 key A down\n");
    const nlohmann::json tally =
        hh::test::RunHeadless("Old Farm", {"--frames", "3600", "--seed", "1"}, circling);
    EXPECT_TRUE(tally.at("errors").empty()) << tally.at("errors").dump();
    const auto& game = tally.at("game");
    ASSERT_EQ(game.at("state"), "tally") << game.dump();
    EXPECT_EQ(game.at("killsByWeapons"), 0);
    EXPECT_EQ(game.at("killsByCar"), game.at("quota")) << "every kill of the round by the car";
    EXPECT_EQ(game.at("killsByCar"), 4);

    // To Menu banks the round: 5 money a kill and a spare for every four car kills.
    const nlohmann::json banked =
        hh::test::RunHeadless("Old Farm", {"--frames", "4100", "--seed", "1"},
                              circling +
                                  "3600 key W up\n3600 key A up\n3900 pointer down 490 566\n"
                                  "3902 pointer up 490 566\n");
    ASSERT_EQ(banked.at("scene"), "Main Menu");
    EXPECT_EQ(banked.at("menu").at("spares"), 1);
    EXPECT_EQ(banked.at("menu").at("money"), 20);
}
