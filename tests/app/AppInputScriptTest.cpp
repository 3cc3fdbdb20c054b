/*
 * Runs the game headless with input scripts and recording paths, and judges it from outside by
 * exit status, run report and error output. Each test writes its files into its own temporary
 * folder, which also holds the run's data folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using hh::test::TempDir;

std::string Write(const TempDir& dir, const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
}

int RunGame(const TempDir& dir, std::vector<std::string> extra) {
    std::vector<std::string> args = {
        "hordehunt", "--headless",       "--scene",    "Empty",
        "--assets",  HH_TEST_ASSETS_DIR, "--data-dir", (dir / "data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    // The pointers refer to the strings in args, so they are collected only after the last insert;
    // growing args later would leave them dangling.
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    return hh::RunApp(int(argv.size()), argv.data());
}

}  // namespace

TEST(AppInputScript, ReplayDrivesTheSticksHeadless) {
    const TempDir dir("hh-app-input");
    const std::string script =
        Write(dir, "sticks.txt", "0 axis Horizontal 1 -0.75\n2 key Up down\n5 button Fire2 down\n");
    const std::string report = (dir / "report.json").string();
    ASSERT_EQ(RunGame(dir, {"--frames", "8", "--replay", script, "--report", report}), 0);
    nlohmann::json json;
    std::ifstream(report) >> json;
    const nlohmann::json& input = json.at("input");
    // Exact comparison works because -0.75 has an exact binary form.
    EXPECT_EQ(input.at("axes").at("Horizontal 1"), -0.75);
    // The script never names this axis: the held Up key alone must push it to 1.
    EXPECT_EQ(input.at("axes").at("Vertical 2"), 1.0);
    EXPECT_EQ(input.at("buttons").at("Fire2"), true);
    EXPECT_EQ(input.at("replay").at("finished"), true);
}

TEST(AppInputScript, MalformedScriptExitsTwoNamingItsLine) {
    const TempDir dir("hh-app-input");
    const std::string script =
        Write(dir, "bad.txt", "# warm up\n0 axis Vertical 1 1\n9 axis Vertical 1 up\n");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(dir, {"--frames", "8", "--replay", script}), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(script + ":3: axis value 'up' is not a number"), std::string::npos) << err;
}

TEST(AppInputScript, RecordingThatCannotBeWrittenExitsTwo) {
    const TempDir dir("hh-app-input");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(dir, {"--frames", "2", "--record", (dir / "no/such/dir.txt").string()}), 2);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
}
