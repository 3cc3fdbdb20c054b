/*
 * Checks how the graphics quality is read from and written to a JSON file in a data folder, and
 * how quality names and presets behave. The fixture gives each test its own temporary folder, into
 * which raw text is written before Load or Save runs on it. Load reports through its return value,
 * the settings it fills and an error text, so the tests look at all three. The last test needs no
 * folder and covers the name parsing and the presets alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/render/GraphicsQuality.h"
#include "support/TempDir.h"

using namespace hh;
namespace fs = std::filesystem;

namespace {

class GraphicsSettingsTest : public ::testing::Test {
protected:
    void Write(const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // a Load right after sees the whole text.
        std::ofstream(fs::path(_dir) / GraphicsSettings::kFileName, std::ios::binary) << text;
    }
    // Must stay declared above _dir, whose initialiser reads it: members are initialised in
    // declaration order.
    test::TempDir _temp{"hh-settings"};
    std::string _dir = _temp.String();
};

}  // namespace

// What a player's settings file may hold after a crash, a hand edit or an older version.
TEST_F(GraphicsSettingsTest, ReadsTheQualityAndFallsBackToHighWithOneErrorForABadFile) {
    struct Case {
        const char* _file;  // null: no file
        bool _ok;
        GraphicsQuality _quality;
        const char* _errorMentions;
    };
    // A missing file or a missing quality key is no error and gives High, and unknown keys are
    // ignored. An unknown name, a wrong type, cut-off text, an empty file or a root that is not an
    // object fails, yet still gives High.
    const Case cases[] = {
        {nullptr, true, GraphicsQuality::High, ""},
        {R"({"quality": "low"})", true, GraphicsQuality::Low, ""},
        {R"({"quality": "medium", "volume": 3})", true, GraphicsQuality::Medium, ""},
        {R"({"volume": 3})", true, GraphicsQuality::High, ""},
        {R"({"quality": "ultra"})", false, GraphicsQuality::High, "\"ultra\""},
        {R"({"quality": 2})", false, GraphicsQuality::High, "quality"},
        {R"({"quality": "lo)", false, GraphicsQuality::High, "not valid JSON"},
        {"", false, GraphicsQuality::High, "not valid JSON"},
        {"[\"low\"]", false, GraphicsQuality::High, "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c._file ? c._file : "(no file)");
        // The cases share one folder, so the previous case's file has to go; removing a file that
        // is not there is no error.
        fs::remove(fs::path(_dir) / GraphicsSettings::kFileName);
        if (c._file)
            Write(c._file);
        GraphicsSettings s;
        // Starting from Low shows that Load itself sets High, even when it returns false.
        s._quality = GraphicsQuality::Low;
        std::string error;
        EXPECT_EQ(GraphicsSettings::Load(_dir, s, error), c._ok);
        EXPECT_EQ(s._quality, c._quality);
        EXPECT_NE(error.find(c._errorMentions), std::string::npos) << error;
        if (!c._ok) {
            // A bad file's error names the file and stays on one line.
            EXPECT_NE(error.find(GraphicsSettings::kFileName), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        }
    }
}

TEST_F(GraphicsSettingsTest, SavingReplacesTheQualityAndKeepsTheRestOfTheFile) {
    Write(R"({"quality": "high", "volume": 3})");
    std::string error;
    ASSERT_TRUE(GraphicsSettings::Save(_dir, {GraphicsQuality::Medium}, error)) << error;
    GraphicsSettings s;
    ASSERT_TRUE(GraphicsSettings::Load(_dir, s, error)) << error;
    EXPECT_EQ(s._quality, GraphicsQuality::Medium);
    nlohmann::json j;
    std::ifstream(fs::path(_dir) / GraphicsSettings::kFileName) >> j;
    EXPECT_EQ(j.at("volume"), 3);
    // Only the file itself is left: the temporary copy was renamed over it.
    EXPECT_EQ(std::distance(fs::directory_iterator(_dir), fs::directory_iterator()), 1);

    // A data folder that is a file cannot take settings: an error, no crash.
    const std::string notADir = (fs::path(_dir) / GraphicsSettings::kFileName).string();
    EXPECT_FALSE(GraphicsSettings::Save(notADir, {GraphicsQuality::Low}, error));
    EXPECT_NE(error.find("settings"), std::string::npos);
}

TEST(GraphicsQualityTest, NamesReadBackAndPresetsGiveUpWorkFromHighToLow) {
    for (GraphicsQuality q :
         {GraphicsQuality::Low, GraphicsQuality::Medium, GraphicsQuality::High}) {
        GraphicsQuality back;
        // ASSERT, since back holds no value to compare if parsing fails.
        ASSERT_TRUE(ParseQuality(QualityName(q), back));
        EXPECT_EQ(back, q);
    }
    GraphicsQuality unused;
    // Names match by exact case: "high" is read, "High" is refused.
    EXPECT_FALSE(ParseQuality("High", unused));
    EXPECT_FALSE(ParseQuality("", unused));
    const QualityPreset &low = PresetFor(GraphicsQuality::Low),
                        &high = PresetFor(GraphicsQuality::High);
    EXPECT_TRUE(high._shadows && high._patterns);
    EXPECT_EQ(high._resolutionScale, 1.0f);
    // The light limits may be equal, but Low must shade at a strictly smaller scale than High's 1.
    EXPECT_LE(low._maxPointLights, high._maxPointLights);
    EXPECT_LT(low._resolutionScale, 1.0f);
}
