// The two later maps, run as a player would start them: each loads without an error and bakes
// its navigation mesh over the open ground. (Their edges are held to in MapScenesHoldTheirPlayer.)
#include "AppRun.h"

TEST(MapRun, EachLaterMapLoadsAndBakesItsNavigationMesh) {
    struct Case {
        const char* scene;
        double startX;  // where the player stands at the start
    };
    for (const auto& [scene, startX] : {Case{"Gas Station", 0}, Case{"Night City", -4}}) {
        SCOPED_TRACE(scene);
        const nlohmann::json r =
            hh::test::RunHeadless(scene, {"--frames", "120"}, "0 axis Horizontal 1 1\n");
        EXPECT_EQ(r.at("scene"), scene);
        EXPECT_TRUE(r.at("errors").empty()) << r.at("errors").dump();
        EXPECT_TRUE(r.at("navigation").at("baked").get<bool>());
        EXPECT_GT(r.at("navigation").at("polygons").get<int>(), 20);
        EXPECT_GT(r.at("player").at("position")[0].get<double>() - startX, 5)
            << "the player did not run";
    }
}
