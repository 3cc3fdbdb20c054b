// The first map, run as a player would start it: headless, driven by an input script.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"

namespace {
namespace fs = std::filesystem;

nlohmann::json RunOldFarm(const std::string& script, int frames) {
    const fs::path dir = fs::temp_directory_path() / ("hh-old-farm-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "input.txt") << script;
    const std::string report = (dir / "report.json").string();
    const std::string replay = (dir / "input.txt").string();
    const std::string data = (dir / "data").string();
    const std::string count = std::to_string(frames);
    const char* argv[] = {"hordehunt", "--headless",       "--scene",    "Old Farm",
                          "--assets",  HH_TEST_ASSETS_DIR, "--data-dir", data.c_str(),
                          "--frames",  count.c_str(),      "--replay",   replay.c_str(),
                          "--report",  report.c_str()};
    EXPECT_EQ(hh::RunApp(int(std::size(argv)), argv), 0);
    nlohmann::json json;
    std::ifstream(report) >> json;
    fs::remove_all(dir);
    return json;
}
}  // namespace

TEST(OldFarmRun, HoldingTheLeftStickRightRunsAlongXAndTheCameraFollows) {
    const nlohmann::json r = RunOldFarm("0 axis Horizontal 1 1\n", 120);
    ASSERT_TRUE(r.contains("player")) << r.dump();
    EXPECT_TRUE(r.at("errors").empty()) << r.at("errors").dump();
    const auto& player = r.at("player");
    const auto& position = player.at("position");
    // 6.5 units per second from the first physics step after the stick is read: a little
    // under 2 s of running.
    EXPECT_NEAR(position[0].get<double>(), 6.5 * (2.0 - 0.04), 0.3);
    EXPECT_NEAR(position[2].get<double>(), 0, 0.05);
    EXPECT_NEAR(player.at("yaw").get<double>(), 90, 1);
    EXPECT_EQ(player.at("health"), 100.0);
    EXPECT_EQ(player.at("inVehicle"), false);

    const auto& camera = r.at("camera");
    EXPECT_NEAR(camera.at("size").get<double>(), 8, 1e-3);
    const auto& c = camera.at("position");
    // The follow trails a running player by about speed / smooth.
    EXPECT_NEAR(c[0].get<double>(), position[0].get<double>() - 6.5 / 5, 0.3);
    EXPECT_NEAR(c[1].get<double>(), position[1].get<double>() + 19.15, 0.05);
    EXPECT_NEAR(c[2].get<double>(), position[2].get<double>() - 16.07, 0.05);
    EXPECT_TRUE(r.at("navigation").at("baked").get<bool>());
}
