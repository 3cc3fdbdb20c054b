// Every map must hold its player: running flat out in any direction ends at the map's edge,
// on the ground, without the fall safety net having to step in. A new map joins with a row.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "support/TempDir.h"

namespace {

struct MapScene {
    const char* _name;
    float _reach;  // no point of the walkable ground is farther than this from its centre
};

// The farthest point of a square is its corner: a half side of 33 gives 33 * 1.414, about 46.7,
// and one of 31 gives about 43.8.
const MapScene kMapScenes[] = {
    {"Old Farm", 33 * std::sqrt(2.0f)},
    {"Gas Station", 31 * std::sqrt(2.0f)},
    {"Night City", 31 * std::sqrt(2.0f)},
};

TEST(MapScenes, RunningInAnyDirectionStaysOnTheMap) {
    // The diagonals use 0.7 on each axis, a stick length of about 0.99, so they push nearly as
    // hard as the straight directions.
    const struct {
        float _x, _y;
    } sticks[] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                  {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
    for (const MapScene& map : kMapScenes) {
        for (const auto& stick : sticks) {
            const std::string what = std::string(map._name) + " stick " + std::to_string(stick._x) +
                                     " " + std::to_string(stick._y);
            // Each run gets its own folder, so no progress or settings carry over from one
            // direction to the next.
            hh::test::TempDir dir("hh-map");
            // The unnamed stream is closed at the end of this statement, so the script is complete
            // on disk before the app reads it.
            std::ofstream(dir / "input.txt")
                << "0 axis Horizontal 1 " << stick._x << "\n0 axis Vertical 1 " << stick._y << "\n";
            const std::vector<std::string> args = {"hordehunt",  "--headless",
                                                   "--scene",    map._name,
                                                   "--assets",   HH_TEST_ASSETS_DIR,
                                                   "--data-dir", (dir / "data").string(),
                                                   "--seconds",  "9",
                                                   "--replay",   (dir / "input.txt").string(),
                                                   "--report",   (dir / "report.json").string()};
            // These pointers borrow from the strings in `args`, which must stay alive and
            // unchanged until RunApp returns.
            std::vector<const char*> argv;
            for (const std::string& a : args)
                argv.push_back(a.c_str());
            ::testing::internal::CaptureStderr();
            ::testing::internal::CaptureStdout();
            const int status = hh::RunApp(int(argv.size()), argv.data());
            ::testing::internal::GetCapturedStdout();
            // Both captures end before the first assertion, so a fatal failure cannot leave the
            // output redirected.
            const std::string err = ::testing::internal::GetCapturedStderr();
            ASSERT_EQ(status, 0) << what << ": " << err;
            // The final position alone would not reveal a fall if the safety net had already put
            // the player back, so the log is searched for its message.
            EXPECT_EQ(err.find("fell below the level"), std::string::npos) << what << ": " << err;
            nlohmann::json report;
            std::ifstream(dir / "report.json") >> report;
            const auto& p = report.at("player").at("position");
            const float x = p[0].get<float>(), y = p[1].get<float>(), z = p[2].get<float>();
            EXPECT_NEAR(y, 0, 0.5) << what;
            EXPECT_LT(std::hypot(x, z), map._reach) << what << ": at " << x << ", " << z;
            // The lower bound keeps a player who never moved, or got stuck near the start, from
            // passing as one who stayed on the map.
            EXPECT_GT(std::hypot(x, z), 10) << what << ": the run did not get going";
        }
    }
}

}  // namespace
