/*
 * Checks how the localization table is loaded, copied and looked up, and how whole numbers are
 * written and read back with digit groups. The fixture packages bytes as the text file, calls
 * LoadLocalizedText and then looks at three results: the table, the copy in the data folder and
 * the error log. The folders set through Paths and the log are shared by the whole process, so
 * each test that uses them sets the paths and clears the log before it loads. The scene test runs
 * real scene loads to follow which manager stays the instance, and the number tests need neither
 * an engine nor files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <random>
#include <string>
#include <vector>

#include "localization/LocalizationManager.h"
#include "localization/NumberFormat.h"
#include "localization/RegisterLocalizationComponents.h"
#include "platform/assets/Assets.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

using namespace hh;
namespace fs = std::filesystem;

using test::ReadBytes;
using test::WriteBytes;

namespace {

// One error line: printable ASCII only, so a broken file cannot break the log or the report.
void ExpectOneCleanLine(const std::string& line) {
    // The cast matters: where char is signed, a byte such as 0xFF would otherwise compare as a
    // negative number. A line feed (0x0A) lies below 0x20, so a message that spans two lines fails
    // too. The ASSERT stops at the first bad byte, so a line full of junk gives one failure.
    for (const char ch : line) {
        const auto byte = static_cast<unsigned char>(ch);
        ASSERT_TRUE(byte >= 0x20 && byte < 0x7f)
            << "unprintable byte " << int(byte) << " in " << line.substr(0, 200);
    }
}

// Temporary assets and data folders and a manager on an object of its own.
class LocalizationManagerTest : public ::testing::Test {
protected:
    // The folders and paths are in place before the manager exists. Errors are cleared because the
    // log is static and would still hold those of an earlier test, and the tests count its lines
    // exactly.
    void SetUp() override {
        fs::create_directories(_root / "assets");
        fs::create_directories(_root / "data");
        Paths::SetAssetsDir((_root / "assets").string());
        Paths::SetDataDir((_root / "data").string());
        Log::ClearErrors();
        _manager =
            _engine.GetWorld().CreateObject("Localization")->AddComponent<LocalizationManager>();
    }
    void Package(const std::string& bytes) { WriteBytes(PackagedPath(), bytes); }
    // The name is the one the manager loads by default; only the test that sets fileName asks for
    // another.
    fs::path PackagedPath() const { return _root / "assets" / "EN_LocalizationFile.json"; }
    fs::path CopyPath() const { return _root / "data" / "db"; }

    // Declared before the engine and therefore destroyed after it, so the folders outlive the
    // manager that works in them.
    test::TempDir _root{"hh-localization"};
    Engine _engine;
    LocalizationManager* _manager = nullptr;
};

}  // namespace

TEST_F(LocalizationManagerTest, FoundKeysGiveTheirTextAndEveryOtherKeyTheFallback) {
    const std::string& missing = LocalizationManager::MissingText();
    EXPECT_EQ(missing, "Localized text not found");
    EXPECT_EQ(LocalizationManager::instance, _manager);
    // A lookup before any load gives the fallback text instead of failing.
    EXPECT_EQ(_manager->GetLocalizedValue("Pause"), missing) << "nothing is loaded yet";

    // Odd spacing, an extra member and non-ASCII text: the copy is byte for byte all the same.
    const std::string file =
        "{ \"version\": 3,\n  \"items\" : [ {\"key\":\"Pause\",\"value\":\"Pause\", \"note\": "
        "1},\r\n"
        "  {\"key\": \"Round\", \"value\": \"Ronde \xC3\xA9\"} ] }\n";
    Package(file);
    WriteBytes(CopyPath(), "an older, longer copy that must be replaced entirely");
    _manager->LoadLocalizedText();

    EXPECT_TRUE(Log::Errors().empty());
    EXPECT_EQ(ReadBytes(CopyPath()), file);
    // Two items give two entries; the extra members "version" and "note" add nothing to the table
    // and raise no error.
    EXPECT_EQ(_manager->localizedText.size(), 2u);
    struct Case {
        const char* key;
        std::string text;
    };
    // A key has to match exactly: another case ("pause"), a trailing space or an empty key all end
    // at the fallback.
    for (const Case& c :
         {Case{"Pause", "Pause"}, Case{"Round", "Ronde \xC3\xA9"}, Case{"Resume", missing},
          Case{"pause", missing}, Case{"Pause ", missing}, Case{"", missing}}) {
        EXPECT_EQ(_manager->GetLocalizedValue(c.key), c.text) << c.key;
        // The static call goes through the current instance, so both ways of asking must agree.
        EXPECT_EQ(LocalizationManager::Localize(c.key), c.text) << c.key;
    }

    // A reload starts from an empty table.
    Package(R"({"items": [{"key": "Resume", "value": "Resume"}]})");
    _manager->LoadLocalizedText();
    // "Pause" was in the first file only; finding it now would mean that the second load had
    // merged into the old table.
    EXPECT_EQ(_manager->GetLocalizedValue("Pause"), missing);
    EXPECT_EQ(_manager->GetLocalizedValue("Resume"), "Resume");
}

TEST_F(LocalizationManagerTest, MissingOrUnsafeFileLogsNotFoundAndLeavesTheTableEmpty) {
    // A readable file just outside the assets folder must stay out of reach.
    WriteBytes(_root / "outside.json", R"({"items": [{"key": "Pause", "value": "Pause"}]})");
    // Not a regular file: a pipe would hang the read, a device could be endless.
    fs::create_directories(_root / "assets" / "a folder.json");
    ::mkfifo((_root / "assets" / "pipe.json").c_str(), 0644);
    fs::create_symlink("/dev/zero", _root / "assets" / "zero.json");
    // The list covers a file that is absent, an empty name, a hidden name, names that lead out of
    // the assets folder or into a subfolder, and three entries that exist but are not regular
    // files. All of them must give the same single error.
    for (const char* name : {"EN_LocalizationFile.json", "../outside.json", "", ".hidden",
                             "sub/EN_LocalizationFile.json", "/etc/passwd", "a folder.json",
                             "pipe.json", "zero.json"}) {
        SCOPED_TRACE(name);
        Log::ClearErrors();
        // A leftover entry is planted before each load, so an empty table afterwards proves that a
        // failed load clears it as well.
        _manager->localizedText = {{"Stale", "entry"}};
        _manager->fileName = name;
        _manager->LoadLocalizedText();
        ASSERT_EQ(Log::Errors().size(), 1u);
        EXPECT_NE(Log::Errors()[0].find("Localized file not found"), std::string::npos)
            << Log::Errors()[0];
        EXPECT_TRUE(_manager->localizedText.empty());
        // With nothing read there is nothing to copy, so the data folder must not gain a file.
        EXPECT_FALSE(fs::exists(CopyPath()));
    }
}

TEST_F(LocalizationManagerTest, BrokenFilesGiveOneClearErrorAndWhatCameBeforeTheFault) {
    // The fixed seed makes the junk the same 4096 bytes on every run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    std::string junk(4096, '\0');
    for (char& ch : junk)
        ch = char(random());
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> keys;  // loaded, in any order
        const char* error;              // part of the one error line
    };
    const std::string a = R"({"key": "A", "value": "a"})";
    const std::string b = R"({"key": "B", "value": "b"})";
    // Two kinds of fault behave differently. Bytes that are not valid JSON load nothing, even when
    // a complete item came first, while a bad item keeps the entries before it and drops those
    // after it: in "item without a value" A is loaded and B is not. Items are numbered from 0, so
    // "item 1" is the second. The two cases with a NUL pass an explicit length (14 and 4), since a
    // string built from the bare literal would end at the NUL.
    const std::vector<Case> cases = {
        {"empty file", "", {}, "not valid JSON"},
        {"not JSON", "{ items: [", {}, "not valid JSON"},
        {"cut short", "{\"items\": [" + a + ", {\"key\": \"B\", \"val", {}, "not valid JSON"},
        {"trailing bytes", "{\"items\": [" + a + "]} x", {}, "not valid JSON"},
        {"binary junk", junk, {}, "not valid JSON"},
        {"NUL inside", std::string("{\"items\": [\0]}", 14), {}, "not valid JSON"},
        {"a number and a NUL byte", std::string("123\0", 4), {}, "NUL byte"},
        {"invalid UTF-8",
         "{\"items\": [{\"key\": \"A\", \"value\": \"\xFF\xFE\"}]}",
         {},
         "not valid JSON"},
        {"deep nesting", std::string(200000, '['), {}, "not valid JSON"},
        {"root is an array", "[" + a + "]", {}, "no \"items\" array"},
        {"no items", R"({"entries": []})", {}, "no \"items\" array"},
        {"items not an array", "{\"items\": " + a + "}", {}, "no \"items\" array"},
        {"item without a value",
         "{\"items\": [" + a + R"(, {"key": "C"}, )" + b + "]}",
         {"A"},
         "item 1"},
        {"value not a string",
         "{\"items\": [" + a + R"(, {"key": "C", "value": 3}]})",
         {"A"},
         "item 1"},
        {"item not an object", "{\"items\": [" + a + ", " + b + ", 7]}", {"A", "B"}, "item 2"},
        {"repeated key",
         "{\"items\": [" + a + ", " + b + R"(, {"key": "A", "value": "x"}, )" +
             R"({"key": "C", "value": "c"}]})",
         {"A", "B"},
         "\"A\" occurs twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::ClearErrors();
        Package(c.bytes);
        _manager->LoadLocalizedText();
        ASSERT_EQ(Log::Errors().size(), 1u);
        const std::string& line = Log::Errors()[0];
        EXPECT_NE(line.find(c.error), std::string::npos) << line;
        // The message names the file's full path along with the fault.
        EXPECT_NE(line.find(PackagedPath().string()), std::string::npos) << line;
        // The bound shows that the input is not echoed whole: one case is 4096 bytes of junk and
        // another 200000 brackets.
        EXPECT_LT(line.size(), 600u);
        ExpectOneCleanLine(line);
        // The size and the lookups below together pin the exact set of keys; either alone would
        // let a missing or a surplus entry through.
        EXPECT_EQ(_manager->localizedText.size(), c.keys.size());
        for (const std::string& key : c.keys)
            EXPECT_NE(_manager->GetLocalizedValue(key), LocalizationManager::MissingText()) << key;
        EXPECT_EQ(ReadBytes(CopyPath()), c.bytes) << "the copy is still made, byte for byte";
    }
    // The table still holds the result of the last case, where A came first with "a" and again
    // with "x".
    EXPECT_EQ(_manager->GetLocalizedValue("A"), "a") << "the earlier entry of a repeated key stays";
}

TEST_F(LocalizationManagerTest, DeepButValidContentOutsideTheItemsIsIgnored) {
    // 100000 arrays are opened and closed again, so the document is valid, unlike the unclosed
    // brackets in the broken-file cases. Depth alone must not count as a fault.
    Package("{\"skin\": " + std::string(100000, '[') + std::string(100000, ']') +
            R"(, "items": [{"key": "Pause", "value": "Pause"}]})");
    _manager->LoadLocalizedText();
    EXPECT_TRUE(Log::Errors().empty());
    EXPECT_EQ(_manager->GetLocalizedValue("Pause"), "Pause");
}

TEST_F(LocalizationManagerTest, OversizedFileIsRefusedWithoutReadingIt) {
    Package("");
    // Growing the empty file fills it with zero bytes, one more than the limit allows. Those bytes
    // are not JSON either, so the "larger than" message shows that the size was judged before the
    // content.
    fs::resize_file(PackagedPath(), LocalizationManager::kMaxFileBytes + 1);
    _manager->LoadLocalizedText();
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("larger than"), std::string::npos) << Log::Errors()[0];
    EXPECT_TRUE(_manager->localizedText.empty());
}

TEST_F(LocalizationManagerTest, UnwritableDataFolderCostsTheCopyNotTheTexts) {
    WriteBytes(_root / "plain-file", "x");
    // The data folder is placed beneath a plain file, where no folder can be created whatever
    // rights the test runs with.
    Paths::SetDataDir((_root / "plain-file" / "data").string());
    Package(R"({"items": [{"key": "Pause", "value": "Pause"}]})");
    _manager->LoadLocalizedText();
    // The failed copy costs one error line, and the table is filled all the same.
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("localization copy"), std::string::npos) << Log::Errors()[0];
    EXPECT_EQ(_manager->GetLocalizedValue("Pause"), "Pause");
}

// Links planted in the data folder where the copy and its temporary file go are never written
// through: what they point at stays as it was, and the copy is a file of its own.
TEST_F(LocalizationManagerTest, PlantedLinksInTheDataFolderAreNeverWrittenThrough) {
    const std::string file = R"({"items": [{"key": "Pause", "value": "Pause"}]})";
    Package(file);
    const fs::path victim = _root / "victim.txt";
    // The link stands first where the temporary file goes and then where the finished copy goes.
    // Each round starts by removing both names; removing a link leaves its target alone.
    for (const char* planted : {"db.part", "db"}) {
        SCOPED_TRACE(planted);
        WriteBytes(victim, "someone else's file");
        fs::remove(CopyPath());
        fs::remove(_root / "data" / "db.part");
        fs::create_symlink(victim, _root / "data" / planted);
        Log::ClearErrors();
        _manager->LoadLocalizedText();
        EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
        EXPECT_EQ(ReadBytes(victim), "someone else's file");
        EXPECT_FALSE(fs::is_symlink(CopyPath()));
        EXPECT_EQ(ReadBytes(CopyPath()), file);
        EXPECT_EQ(_manager->GetLocalizedValue("Pause"), "Pause");
    }
    // Nothing but the copy and the planted link is left in the folder.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(_root / "data"))
        ++entries;
    // The second round removed db.part before it began and its load turned the db link into a
    // plain file, so the one entry left is db.
    EXPECT_EQ(entries, 1u);
}

// The manager that came first keeps the table through every scene load; the one that a
// reloaded menu brings removes itself.
TEST(LocalizationManagerSceneTest, FirstInstanceSurvivesSceneLoadsAndADuplicateDestroysItself) {
    // The component types have to be registered before a scene that names them is loaded.
    RegisterLocalizationComponents();
    Paths::SetAssetsDir(HH_TEST_FIXTURES_DIR);
    const test::TempDir data("hh-localization-scene");
    Paths::SetDataDir(data.String());
    Log::ClearErrors();
    {
        // The engine lives in an inner scope, so it is gone when the checks after the block look
        // at the static instance.
        Engine engine;
        SceneLoader::Install(engine);
        ASSERT_TRUE(engine.LoadSceneNow("Menu"));
        LocalizationManager* first = LocalizationManager::instance;
        ASSERT_NE(first, nullptr);
        first->LoadLocalizedText();
        EXPECT_EQ(first->GetLocalizedValue("Pause"), "Paused");

        auto managers = [&engine] {
            std::vector<LocalizationManager*> found;
            engine.GetWorld().FindComponents(found, true);
            return found;
        };
        // The order covers leaving the menu, coming back to it, loading it over itself and leaving
        // again. Both visits to Menu bring a second manager while the first is still alive.
        for (const char* scene : {"Map", "Menu", "Menu", "Map"}) {
            SCOPED_TRACE(scene);
            engine.LoadScene(scene);
            engine.Frame(1.0 / 60);  // the load happens at the end of this frame
            engine.Frame(1.0 / 60);  // and a duplicate is gone at the end of the next
            EXPECT_EQ(engine.ActiveSceneName(), scene);
            EXPECT_EQ(LocalizationManager::instance, first);
            // Comparing with a list that holds just the first manager checks the count and the
            // identity at once.
            EXPECT_EQ(managers(), std::vector<LocalizationManager*>{first});
            EXPECT_EQ(LocalizationManager::Localize("Pause"), "Paused");
            const bool menu = std::string(scene) == "Menu";
            // Board belongs to the Menu scene and Ground to Map, so the pair proves that the world
            // was really exchanged while the manager stayed.
            EXPECT_EQ(engine.GetWorld().Find("Board") != nullptr, menu);
            EXPECT_EQ(engine.GetWorld().Find("Ground") != nullptr, !menu);
        }
        EXPECT_TRUE(Log::Errors().empty());
    }
    EXPECT_EQ(LocalizationManager::instance, nullptr) << "no dangling instance after the run";
    EXPECT_EQ(LocalizationManager::Localize("Pause"), LocalizationManager::MissingText());
}

TEST(LocalizationFileTest, PackagedFileHasATextForEveryKeyTheGameAsks) {
    Paths::SetAssetsDir(HH_TEST_ASSETS_DIR);
    const test::TempDir data("hh-localization-packaged");
    Paths::SetDataDir(data.String());
    Log::ClearErrors();
    Engine engine;
    auto* manager = engine.GetWorld().CreateObject("L")->AddComponent<LocalizationManager>();
    manager->LoadLocalizedText();
    EXPECT_TRUE(Log::Errors().empty());
    for (const char* key : {"FlipToStart", "KillZombies", "VehiclesMenu",  "WeaponsMenu",
                            "Back",        "Loading",     "Buy",           "Select",
                            "Selected",    "InArsenal",   "StarterWeapon", "Round",
                            "EndOfRound",  "NextRound",   "GrabCash",      "Killed",
                            "Pause",       "Resume",      "RunAway",       "WatchAdsToContinue",
                            "Dead",        "Replay",      "ToMenu",        "FailedToLoadAds",
                            "Watch",       "Health",      "Ammo",          "Fuel",
                            "Gas",         "Brake"}) {
        const std::string& text = manager->GetLocalizedValue(key);
        EXPECT_NE(text, LocalizationManager::MissingText()) << key;
        // An empty text would pass the check against the fallback, so it is ruled out on its own.
        EXPECT_FALSE(text.empty()) << key;
    }
}

TEST(NumberFormatTest, ThousandsSeparatorsAndNoDecimals) {
    struct Case {
        int64_t value;
        const char* text;
    };
    // The values step over the group borders (999 to 1000) and end at INT64_MIN, whose positive
    // counterpart does not fit in int64_t, so a formatter that simply negated its input would fail
    // there.
    for (const Case& c :
         {Case{0, "0"}, Case{7, "7"}, Case{999, "999"}, Case{1000, "1,000"}, Case{-1500, "-1,500"},
          Case{1234567, "1,234,567"}, Case{2147483647, "2,147,483,647"},
          Case{-2147483648LL, "-2,147,483,648"}, Case{INT64_MIN, "-9,223,372,036,854,775,808"}})
        EXPECT_EQ(FormatN0(c.value), c.text) << c.value;
}

namespace {
// A locale facet made to order, so the tests do not depend on the locales installed on the
// machine. Each character of the grouping string is a group size as a number, counted from the
// right, and the last one repeats.
template <char Separator>
struct GroupsOf : std::numpunct<char> {
    explicit GroupsOf(std::string groups) : _groups(std::move(groups)) {}
    char do_thousands_sep() const override { return Separator; }
    std::string do_grouping() const override { return _groups; }
    std::string _groups;
};
}  // namespace

TEST(NumberFormatTest, FollowsTheLocaleAndReadsBackWhatItWrote) {
    // The locale owns the facet passed to it and deletes it, so the bare new needs no matching
    // delete.
    const DigitGrouping german =
        DigitGrouping::FromLocale(std::locale(std::locale::classic(), new GroupsOf<'.'>("\3")));
    // "\3\2" means three digits and then pairs: 1234567 becomes 12,34,567.
    const DigitGrouping indian =
        DigitGrouping::FromLocale(std::locale(std::locale::classic(), new GroupsOf<','>("\3\2")));
    // The "C" locale groups nothing, and a separator that is not one printable character
    // cannot be shown: both fall back to "," by threes.
    const DigitGrouping plain = DigitGrouping::FromLocale(std::locale::classic());
    const DigitGrouping unusable =
        DigitGrouping::FromLocale(std::locale(std::locale::classic(), new GroupsOf<'\xa0'>("\3")));
    struct Case {
        int64_t value;
        const char* plain;
        const char* german;
        const char* indian;
    };
    for (const Case& c : {Case{0, "0", "0", "0"}, Case{999, "999", "999", "999"},
                          Case{1000, "1,000", "1.000", "1,000"},
                          Case{1234567, "1,234,567", "1.234.567", "12,34,567"},
                          Case{INT32_MAX, "2,147,483,647", "2.147.483.647", "2,14,74,83,647"},
                          Case{-1500, "-1,500", "-1.500", "-1,500"}}) {
        SCOPED_TRACE(c.value);
        // The plain and the unusable grouping share one expected text, which is how the fallback
        // is checked.
        for (auto [grouping, text] : {std::pair{&plain, c.plain}, std::pair{&unusable, c.plain},
                                      std::pair{&german, c.german}, std::pair{&indian, c.indian}}) {
            EXPECT_EQ(FormatN0(c.value, *grouping), text);
            // 42 is none of the values in the table, so a parse that reports success without
            // writing its result is noticed.
            int64_t back = 42;
            EXPECT_TRUE(ParseN0(text, back, *grouping)) << text;
            EXPECT_EQ(back, c.value);
        }
    }
    // Only what the format writes reads back; anything else leaves the value alone.
    for (const char* bad : {"", "-", "1,2345", "12,345,67", "01,000", "-0", "1.000", "1 000",
                            "9,223,372,036,854,775,808", "12a"}) {
        int64_t value = 7;
        EXPECT_FALSE(ParseN0(bad, value, plain)) << bad;
        EXPECT_EQ(value, 7);
    }
    int64_t value = 0;
    // The same "1.000" that the plain grouping refused is one thousand when the point is the
    // separator.
    EXPECT_TRUE(ParseN0("1.000", value, german));
    EXPECT_EQ(value, 1000);
}
