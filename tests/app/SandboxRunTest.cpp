// The proving ground: the car drives, the dummy falls and freezes, the walker goes round the
// walls, all seen through the run report.
#include "AppRun.h"

TEST(SandboxRun, CarRagdollAndWalkerEachDoTheirPart) {
    const nlohmann::json r = hh::test::RunHeadless("Sandbox", {"--seconds", "10"});
    const auto& s = r.at("sandbox");
    EXPECT_GT(s.at("vehicleSpeed").get<double>(), 15);
    EXPECT_LT(s.at("vehicleFuel").get<double>(), 50) << "driving burns fuel";
    EXPECT_TRUE(s.at("ragdollFrozen").get<bool>());
    const auto& corners = s.at("pathCorners");
    ASSERT_GE(corners.size(), 3u) << "round the wall, not straight through it";
    // The walker's own capsule is no obstacle: the path starts where it stands.
    EXPECT_NEAR(corners[0][0].get<double>(), 0, 0.1);
    EXPECT_NEAR(corners[0][2].get<double>(), -2, 0.1);
    // Wall A ends at x = 1: the corner round it lies past that end.
    EXPECT_GT(corners[1][0].get<double>(), 1.0);
    EXPECT_TRUE(s.at("walkerReachedGoal").get<bool>());
    EXPECT_TRUE(r.at("errors").empty());
}
