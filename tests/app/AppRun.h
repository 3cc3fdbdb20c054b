#pragma once

// Runs the game as the command line would, headless, in a data folder of its own, and reads
// back the run report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "support/TempDir.h"

namespace hh::test {

struct CapturedRun {
    int _status = -1;
    std::string _stdout;
    std::string _stderr;
};

// Runs the game with `args` (the program's name first), its output captured: what it prints
// to standard error is what a player would see.
inline CapturedRun RunCapturing(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    CapturedRun run;
    run._status = RunApp(int(argv.size()), argv.data());
    run._stdout = ::testing::internal::GetCapturedStdout();
    run._stderr = ::testing::internal::GetCapturedStderr();
    return run;
}

// `dataDir`: the data folder to play in, kept after the run; empty for a fresh one.
inline nlohmann::json RunHeadless(const std::string& scene, std::vector<std::string> extra,
                                  const std::string& inputScript = {},
                                  const std::string& dataDir = {}) {
    namespace fs = std::filesystem;
    const TempDir dir("hh-run");
    const std::string report = (dir / "report.json").string();
    std::vector<std::string> args = {
        "hordehunt",  "--headless",
        "--scene",    scene,
        "--assets",   HH_TEST_ASSETS_DIR,
        "--data-dir", dataDir.empty() ? (dir / "data").string() : dataDir,
        "--report",   report};
    if (!inputScript.empty()) {
        std::ofstream(dir / "input.txt") << inputScript;
        args.push_back("--replay");
        args.push_back((dir / "input.txt").string());
    }
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    EXPECT_EQ(RunApp(int(argv.size()), argv.data()), 0);
    nlohmann::json json;
    std::ifstream(report) >> json;
    return json;
}

// The kills the first `rounds` rounds of a map game ask for together.
inline int QuotasOfRounds(int rounds) {
    int sum = 0;
    for (int n = 1; n <= rounds; ++n)
        sum += 2 + n * (n + 1);
    return sum;
}

}  // namespace hh::test
