// The proving ground: the car drives, the dummy falls and freezes, the walker goes round the
// walls, all seen through the run report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/App.h"

TEST(SandboxRun, CarRagdollAndWalkerEachDoTheirPart) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("hh-sandbox-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string report = (dir / "report.json").string();
    const std::string data = (dir / "data").string();
    const char* argv[] = {"hordehunt",        "--headless",  "--scene",    "Sandbox",   "--assets",
                          HH_TEST_ASSETS_DIR, "--data-dir",  data.c_str(), "--seconds", "10",
                          "--report",         report.c_str()};
    ASSERT_EQ(hh::RunApp(int(std::size(argv)), argv), 0);
    nlohmann::json r;
    std::ifstream(report) >> r;
    fs::remove_all(dir);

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
