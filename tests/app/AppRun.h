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
    ::testing::internal::GetCapturedStdout();
    run._stderr = ::testing::internal::GetCapturedStderr();
    return run;
}

inline nlohmann::json RunHeadless(const std::string& scene, std::vector<std::string> extra,
                                  const std::string& inputScript = {}) {
    namespace fs = std::filesystem;
    const TempDir dir("hh-run");
    const std::string report = (dir / "report.json").string();
    std::vector<std::string> args = {"hordehunt",  "--headless",
                                     "--scene",    scene,
                                     "--assets",   HH_TEST_ASSETS_DIR,
                                     "--data-dir", (dir / "data").string(),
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

}  // namespace hh::test
