// The graphics quality as a player sets it: on the command line once, kept for later runs,
// and reported with what each frame costs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class GraphicsQualityRun : public ::testing::Test {
protected:
    // The report's "render" section of a short headless Old Farm run in this test's data folder.
    nlohmann::json Run(std::vector<std::string> extra, nlohmann::json* errors = nullptr) {
        const std::string report = _dir + "/report.json";
        std::vector<std::string> args = {
            "hordehunt", "--headless",       "--scene",    "Old Farm",     "--frames", "30",
            "--assets",  HH_TEST_ASSETS_DIR, "--data-dir", _dir + "/data", "--report", report};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        EXPECT_EQ(hh::RunApp(int(argv.size()), argv.data()), 0);
        nlohmann::json r;
        std::ifstream(report) >> r;
        if (errors)
            *errors = r.at("errors");
        return r.at("render");
    }
    hh::test::TempDir _temp{"hh-quality"};
    std::string _dir = _temp.String();
};

}  // namespace

TEST_F(GraphicsQualityRun, TheFlagLastsBetweenRunsAndLowCostsLessThanHigh) {
    const nlohmann::json high = Run({});
    EXPECT_EQ(high.at("quality"), "high");
    EXPECT_EQ(high.at("frames"), 30);
    EXPECT_GT(high.at("fps").get<double>(), 0);
    EXPECT_FALSE(high.at("windowed").get<bool>());

    const nlohmann::json low = Run({"--quality", "low"});
    EXPECT_EQ(low.at("quality"), "low");
    const nlohmann::json kept = Run({});
    EXPECT_EQ(kept.at("quality"), "low");

    // Low draws no shadow map: fewer triangles, and far fewer fragments at a share of
    // the resolution with no map to fill.
    EXPECT_GT(low.at("triangles").get<int64_t>(), 0);
    EXPECT_LT(low.at("triangles").get<int64_t>(), high.at("triangles").get<int64_t>());
    EXPECT_LT(low.at("fragmentsEstimate").get<int64_t>(),
              high.at("fragmentsEstimate").get<int64_t>() / 2);
    // The whole 1280x720 screen is covered by ground at least once.
    EXPECT_GT(high.at("fragmentsEstimate").get<int64_t>(), 1280 * 720);
}

TEST_F(GraphicsQualityRun, ABadSettingsFileIsOneErrorAndTheDefaults) {
    fs::create_directories(_dir + "/data");
    std::ofstream(_dir + "/data/settings.json") << "{\"quality\": \"potato\"}";
    nlohmann::json errors;
    const nlohmann::json render = Run({}, &errors);
    EXPECT_EQ(render.at("quality"), "high");
    ASSERT_EQ(errors.size(), 1u) << errors.dump();
    EXPECT_NE(errors[0].get<std::string>().find("settings.json"), std::string::npos);
}
