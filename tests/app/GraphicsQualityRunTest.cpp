// The graphics quality as a player sets it: on the command line once, kept for later runs,
// and reported with what each frame costs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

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
            "hordehunt", "--headless", "--scene",          "Old Farm",      "--frames",
            "30",        "--assets",   HH_TEST_ASSETS_DIR, "--data-dir",    _dir + "/data",
            "--report",  report,       "--config-dir",     _dir + "/config"};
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
    fs::create_directories(_dir + "/config");
    std::ofstream(_dir + "/config/settings.json") << "{\"quality\": \"potato\"}";
    nlohmann::json errors;
    const nlohmann::json render = Run({}, &errors);
    EXPECT_EQ(render.at("quality"), "high");
    ASSERT_EQ(errors.size(), 1u) << errors.dump();
    EXPECT_NE(errors[0].get<std::string>().find("settings.json"), std::string::npos);
}

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets an environment variable for as long as it is held.
struct ScopedEnv {
    ScopedEnv(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name))
            _old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }
    const char* _name;
    std::optional<std::string> _old;
};

}  // namespace

// Earlier versions kept settings.json in the data folder; the next start moves it to
// $XDG_CONFIG_HOME/hordehunt and plays with it, once. A file already there wins.
TEST_F(GraphicsQualityRun, SettingsInTheDataFolderMoveToTheConfigFolderOnce) {
    const struct {
        const char* _what;
        const char* _inData;
        const char* _inConfig;  // null: none yet
        const char* _quality;   // what the run plays at
        bool _dataLeft;         // the data folder's file is still there afterwards
    } cases[] = {
        {"moved", R"({"quality": "low", "other": 7})", nullptr, "low", false},
        {"the config folder's wins", R"({"quality": "low"})", R"({"quality": "medium"})", "medium",
         true},
    };
    for (const auto& c : cases) {
        hh::test::TempDir dir("hh-settings-move");
        const std::string data = dir.String() + "/data";
        const std::string config = dir.String() + "/xdg-config/hordehunt";
        fs::create_directories(data);
        std::ofstream(data + "/settings.json") << c._inData;
        if (c._inConfig) {
            fs::create_directories(config);
            std::ofstream(config + "/settings.json") << c._inConfig;
        }
        const ScopedEnv xdg("XDG_CONFIG_HOME", dir.String() + "/xdg-config");
        const std::string report = dir.String() + "/report.json";
        const char* argv[] = {"hordehunt",  "--headless", "--scene",  "Empty",
                              "--frames",   "2",          "--assets", HH_TEST_ASSETS_DIR,
                              "--data-dir", data.c_str(), "--report", report.c_str()};
        ASSERT_EQ(hh::RunApp(int(std::size(argv)), argv), 0) << c._what;
        nlohmann::json r;
        std::ifstream(report) >> r;
        EXPECT_EQ(r.at("render").at("quality"), c._quality) << c._what;
        EXPECT_EQ(fs::exists(data + "/settings.json"), c._dataLeft) << c._what;
        // Moved whole: what the game does not read itself is kept too.
        EXPECT_EQ(ReadFile(config + "/settings.json"), c._inConfig ? c._inConfig : c._inData)
            << c._what;
    }
}
