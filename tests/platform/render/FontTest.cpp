// Where the game's font is baked from: the first folder that holds it, one error if none does.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/render/Font.h"
#include "support/TempDir.h"

using namespace hh;
namespace fs = std::filesystem;

namespace {
// The trailing slash is needed because file names are joined on by plain string concatenation.
const std::string kSystem = "/usr/share/fonts/truetype/dejavu/";

class FontFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, so on a machine without the font the copy below is never
        // tried and the test body does not run.
        if (!fs::exists(kSystem + "DejaVuSans.ttf"))
            GTEST_SKIP() << "no DejaVu fonts on this machine";
        fs::create_directories(_root / "bundled");
        fs::create_directories(_root / "empty");
        fs::copy_file(kSystem + "DejaVuSans.ttf", _root / "bundled" / "DejaVuSans.ttf");
        _bundled = (_root / "bundled").string() + "/";
        _empty = (_root / "empty").string() + "/";
        // The error log is shared by the whole process, so errors left by an earlier test would
        // upset the counts below.
        Log::ClearErrors();
    }
    test::TempDir _root{"hh-font"};
    std::string _bundled, _empty;
};
}  // namespace

TEST_F(FontFolders, TheFirstFolderHoldingTheFontWins) {
    struct Case {
        std::vector<std::string> _folders;
        std::string _expected;
    };
    // A folder that does not exist is passed over just like one that exists without the font.
    const Case cases[] = {
        {{_bundled, kSystem}, _bundled},
        {{_empty, kSystem}, kSystem},
        {{"/nowhere/", _bundled}, _bundled},
    };
    for (const Case& c : cases) {
        const Font font(c._folders);
        EXPECT_TRUE(font.Loaded()) << c._expected;
        EXPECT_EQ(font.Folder(), c._expected);
        // The streamed front() is evaluated only when the check fails, and then the list has an
        // entry.
        EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
    }
}

TEST_F(FontFolders, NoFontAnywhereIsOneErrorAndTextStillMeasures) {
    const Font font({_empty, "/nowhere/"});
    EXPECT_FALSE(font.Loaded());
    EXPECT_EQ(font.Folder(), "");
    // ASSERT stops the test here if the list is empty, before [0] is read.
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("DejaVuSans.ttf in " + _empty + ", /nowhere/"),
              std::string::npos)
        << Log::Errors()[0];
    EXPECT_GT(font.Measure("Wave 3", 20, kFontNormal, false).x, 0);
    std::vector<GlyphQuad> quads;
    // The quads are not checked: the call only has to return when no font was loaded.
    font.Layout("Wave 3", 20, kFontBold, {1, 1, 1, 1}, TextAlign::MiddleCenter, {0, 0}, {200, 40},
                false, quads);
}
