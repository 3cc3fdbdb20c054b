// The two later maps, run as a player would start them: each loads without an error, bakes its
// navigation mesh over the open ground and opens round 1, whose zombies climb out of the
// ground 5 s later. (Their edges are held to in MapScenesHoldTheirPlayer.)
#include "AppRun.h"

TEST(MapRun, EachLaterMapBakesItsNavigationMeshAndRunsARound) {
    for (const char* scene : {"Gas Station", "Night City"}) {
        SCOPED_TRACE(scene);
        const nlohmann::json r = hh::test::RunHeadless(
            scene, {"--frames", "600"}, "0 axis Horizontal 1 1\n60 axis Horizontal 1 0\n");
        EXPECT_EQ(r.at("scene"), scene);
        EXPECT_TRUE(r.at("errors").empty()) << r.at("errors").dump();
        EXPECT_TRUE(r.at("navigation").at("baked").get<bool>());
        EXPECT_GT(r.at("navigation").at("polygons").get<int>(), 20);
        EXPECT_EQ(r.at("game").at("round"), 1);
        EXPECT_GT(r.at("game").at("spawned").get<int>(), 0);
        EXPECT_EQ(r.at("zombies").at("pool"), 40);
    }
}
