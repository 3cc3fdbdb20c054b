// The two later maps, run as a player would start them: each loads with its navigation mesh
// baked, and a player running flat out at its edges stays inside.
#include <algorithm>
#include <cmath>

#include "AppRun.h"

TEST(MapRun, EachMapBakesAndKeepsAPlayerRunningAtItsEdgesInside) {
    struct Case {
        const char* scene;
        const char* stick;  // held for the whole run
    };
    const Case cases[] = {
        {"Gas Station", "0 axis Horizontal 1 -1\n"},  // west along the highway to the barriers
        {"Gas Station", "0 axis Vertical 1 -1\n"},    // south across the lot to the fence
        {"Night City", "0 axis Horizontal 1 -1\n"},   // west down the street to the blocks
        {"Night City", "0 axis Horizontal 1 1\n"},    // east
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + ": " + c.stick);
        const nlohmann::json r = hh::test::RunHeadless(c.scene, {"--frames", "600"}, c.stick);
        EXPECT_EQ(r.at("scene"), c.scene);
        EXPECT_TRUE(r.at("errors").empty()) << r.at("errors").dump();
        EXPECT_TRUE(r.at("navigation").at("baked").get<bool>());
        EXPECT_GT(r.at("navigation").at("polygons").get<int>(), 20);
        const auto& at = r.at("player").at("position");
        const double x = at[0].get<double>(), y = at[1].get<double>(), z = at[2].get<double>();
        EXPECT_LT(std::abs(x), 30.0);
        EXPECT_LT(std::abs(z), 30.0);
        EXPECT_GT(y, -0.5);
        EXPECT_GT(std::max(std::abs(x), std::abs(z)), 15.0) << "the player did not reach the edge";
    }
}
