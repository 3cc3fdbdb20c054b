// Old Farm as a new player meets it: walk right into the parked pickup, drive off, get out.
#include <cmath>

#include "AppRun.h"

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
}  // namespace

TEST(DrivingRun, WalkInDriveOffAndGetOutBesideTheVehicle) {
    const nlohmann::json parked = hh::test::RunHeadless("Old Farm", {"--frames", "60"}, kDriveOff);
    ASSERT_TRUE(parked.contains("vehicle")) << parked.dump();
    const auto& start = parked.at("vehicle");
    EXPECT_EQ(start.at("id"), 0);
    EXPECT_EQ(start.at("active"), false);
    EXPECT_EQ(parked.at("player").at("inVehicle"), false);
    const auto& at = start.at("position");
    EXPECT_NEAR(at[0].get<double>(), 5.5, 0.5) << "parked on the player's right";
    EXPECT_NEAR(at[2].get<double>(), 0, 0.5);

    const nlohmann::json driving =
        hh::test::RunHeadless("Old Farm", {"--frames", "250"}, kDriveOff);
    EXPECT_TRUE(driving.at("errors").empty()) << driving.at("errors").dump();
    const auto& vehicle = driving.at("vehicle");
    EXPECT_EQ(driving.at("player").at("inVehicle"), true);
    EXPECT_EQ(vehicle.at("active"), true);
    EXPECT_GT(vehicle.at("speed").get<double>(), 8);
    EXPECT_LT(vehicle.at("fuel").get<double>(), start.at("fuel").get<double>());
    EXPECT_GT(vehicle.at("position")[2].get<double>(), 10) << "it drove off along +z";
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
