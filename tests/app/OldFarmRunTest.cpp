// The first map, run as a player would start it: headless, driven by an input script.
#include "AppRun.h"

// Leftwards: the vehicle is parked on the player's right.
TEST(OldFarmRun, HoldingTheLeftStickLeftRunsAlongXAndTheCameraFollows) {
    const nlohmann::json r =
        hh::test::RunHeadless("Old Farm", {"--frames", "120"}, "0 axis Horizontal 1 -1\n");
    ASSERT_TRUE(r.contains("player")) << r.dump();
    EXPECT_TRUE(r.at("errors").empty()) << r.at("errors").dump();
    const auto& player = r.at("player");
    const auto& position = player.at("position");
    // 6.5 units per second from the first physics step after the stick is read: a little
    // under 2 s of running.
    EXPECT_NEAR(position[0].get<double>(), -6.5 * (2.0 - 0.04), 0.3);
    EXPECT_NEAR(position[2].get<double>(), 0, 0.05);
    EXPECT_NEAR(player.at("yaw").get<double>(), -90, 1);
    EXPECT_EQ(player.at("health"), 100.0);
    EXPECT_EQ(player.at("inVehicle"), false);

    const auto& camera = r.at("camera");
    EXPECT_NEAR(camera.at("size").get<double>(), 8, 1e-3);
    const auto& c = camera.at("position");
    // The follow trails a running player by about speed / smooth.
    EXPECT_NEAR(c[0].get<double>(), position[0].get<double>() + 6.5 / 5, 0.3);
    EXPECT_NEAR(c[1].get<double>(), position[1].get<double>() + 19.15, 0.05);
    EXPECT_NEAR(c[2].get<double>(), position[2].get<double>() - 16.07, 0.05);
    EXPECT_TRUE(r.at("navigation").at("baked").get<bool>());
}
