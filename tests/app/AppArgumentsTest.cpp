// The command line as a player types it: unusable arguments and output files that would harm
// the player's progress are refused with one error line and exit status 2.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "AppRun.h"
#include "app/App.h"
#include "app/AppOptions.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A folder of the test's own, with names inside it.
struct Folder : hh::test::TempDir {
    Folder() : TempDir("hh-app-args") {}
    std::string File(const std::string& name) const { return String() + "/" + name; }
};

using RunResult = hh::test::CapturedRun;

// `{data}` in an argument stands for the run's data folder.
RunResult RunGame(const Folder& dir, std::vector<std::string> extra) {
    // Two headless frames of a small scene, so a run that is not refused ends by itself. Standard
    // error then holds only what this run printed, which the tests match word for word.
    std::vector<std::string> args = {
        "hordehunt",        "--headless", "--scene",        "Empty",    "--assets",
        HH_TEST_ASSETS_DIR, "--data-dir", dir.File("data"), "--frames", "2"};
    // Only the first `{data}` in an argument is replaced, 6 being the length of that placeholder.
    // `extra` is a copy, so the case tables of the tests keep their placeholders for the next run.
    for (std::string& a : extra)
        if (const size_t at = a.find("{data}"); at != std::string::npos)
            a.replace(at, 6, dir.File("data"));
    // The extras come last, so an option may appear twice: the case `--frames -1` follows the
    // `--frames 2` above, and the run must still refuse it.
    args.insert(args.end(), extra.begin(), extra.end());
    return hh::test::RunCapturing(args);
}

// Binary mode gives the bytes as they lie on disk, so two reads can be compared exactly. A file
// that cannot be opened reads as an empty string, the same as an empty file.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AppArguments, UnusableArgumentsExitTwoWithOneLineNamingThem) {
    // `_named` is a piece of the error line, not the whole of it. The window sizes 159x120,
    // 160x119, 8193x720 and 1280x8193 each miss by one a bound that the next test shows to be
    // accepted.
    const struct {
        std::vector<std::string> _args;
        const char* _named;
    } cases[] = {
        {{"--bogus"}, "unknown argument '--bogus'"},
        {{"positon"}, "unknown argument 'positon'"},
        {{"--report"}, "--report needs a value"},
        {{"--data-dir", ""}, "--data-dir needs a path"},
        {{"--report", ""}, "--report needs a path"},
        {{"--replay", ""}, "--replay needs a path"},
        {{"--frames", "-1"}, "--frames needs a whole number"},
        {{"--seconds", "nan"}, "--seconds needs a number"},
        {{"--scene", ""}, "--scene needs a name"},
        {{"--autoplay-rounds", "-1"}, "--autoplay-rounds needs a whole number >= 0"},
        {{"--autoplay-rounds", "two"}, "--autoplay-rounds needs a whole number >= 0"},
        {{"--until-scene", ""}, "--until-scene needs a name"},
        {{"--until-scene", "No Such Map"}, "no scene 'No Such Map'"},
        {{"--until-scene", "../scenes/Empty"}, "no scene '../scenes/Empty'"},
        {{"--window", "159x120"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "160x119"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "8193x720"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "1280x8193"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "1280"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "x720"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "1280x720x2"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "-1280x720"}, "--window needs WIDTHxHEIGHT"},
        {{"--frames=-1"}, "--frames needs a whole number"},
        {{"--report="}, "--report needs a path"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--bogus=1"}, "unknown argument '--bogus'"},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so nothing a run leaves behind can change the next one.
        Folder dir;
        const RunResult run = RunGame(dir, c._args);
        // Labels a failure with the option and its value, such as `--frames -1`; a case of one
        // argument has no second element to read.
        const std::string what = c._args.front() + (c._args.size() > 1 ? " " + c._args[1] : "");
        EXPECT_EQ(run._status, 2) << what;
        // Counting line ends also requires that the single line is finished by one.
        EXPECT_EQ(std::count(run._stderr.begin(), run._stderr.end(), '\n'), 1) << run._stderr;
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // or npos.
        EXPECT_EQ(run._stderr.rfind("error: ", 0), 0u) << run._stderr;
        EXPECT_NE(run._stderr.find(c._named), std::string::npos) << what << ": " << run._stderr;
    }
}

// Calls the parser directly, so no run has to open a window of 8192x8192. The portrait size shows
// that height may exceed width.
TEST(AppArguments, WindowSizesAtTheBoundsAreTaken) {
    const struct {
        const char* _text;
        int _width, _height;
    } cases[] = {{"160x120", 160, 120}, {"8192x8192", 8192, 8192}, {"1080x2340", 1080, 2340}};
    for (const auto& c : cases) {
        const char* argv[] = {"hordehunt", "--window", c._text};
        hh::AppOptions options;
        std::string error;
        ASSERT_TRUE(hh::ParseCommandLine(3, argv, options, error)) << c._text << ": " << error;
        EXPECT_EQ(options._windowWidth, c._width) << c._text;
        EXPECT_EQ(options._windowHeight, c._height) << c._text;
    }
}

TEST(AppArguments, AValueJoinedByEqualsIsTheSameAsOneThatFollows) {
    const struct {
        std::vector<const char*> _joined, _spaced;
    } cases[] = {
        {{"--frames=60"}, {"--frames", "60"}},
        {{"--scene=Old Farm"}, {"--scene", "Old Farm"}},
        {{"--window=320x240", "--seed=7"}, {"--window", "320x240", "--seed", "7"}},
        // Only the first '=' joins; the rest is the value's own.
        {{"--report=a=b.json"}, {"--report", "a=b.json"}},
    };
    for (const auto& c : cases) {
        hh::AppOptions joined, spaced;
        std::string error;
        // Both lists begin with the program's name, as a real argv does. For the window and seed
        // case `a` ends up with 3 entries and `b` with 5.
        std::vector<const char*> a{"hordehunt"}, b{"hordehunt"};
        a.insert(a.end(), c._joined.begin(), c._joined.end());
        b.insert(b.end(), c._spaced.begin(), c._spaced.end());
        ASSERT_TRUE(hh::ParseCommandLine(int(a.size()), a.data(), joined, error)) << error;
        ASSERT_TRUE(hh::ParseCommandLine(int(b.size()), b.data(), spaced, error)) << error;
        // Each case compares all five fields, so an option it does not give must also come out the
        // same from both spellings.
        EXPECT_EQ(joined._frames, spaced._frames) << c._joined[0];
        EXPECT_EQ(joined._scene, spaced._scene) << c._joined[0];
        EXPECT_EQ(joined._windowWidth, spaced._windowWidth) << c._joined[0];
        EXPECT_EQ(joined._seed, spaced._seed) << c._joined[0];
        EXPECT_EQ(joined._report, spaced._report) << c._joined[0];
    }
}

// `--report -` pipes the report alone to standard output, the progress going to standard
// error; the report and --version tell the same version.
TEST(AppArguments, TheReportToStandardOutputIsTheReportAloneWithTheVersion) {
    Folder dir;
    const RunResult run = RunGame(dir, {"--report", "-"});
    ASSERT_EQ(run._status, 0) << run._stderr;
    // With exceptions turned off, text that is not JSON gives a discarded value. The parser also
    // rejects text left over after the document, so a progress line before or after the report
    // fails the check below.
    const nlohmann::json report = nlohmann::json::parse(run._stdout, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << run._stdout;
    // The 2 is the `--frames 2` that RunGame passes.
    EXPECT_EQ(report.at("frames"), 2);
    EXPECT_GE(report.at("reportVersion").get<int>(), 1);
    EXPECT_NE(run._stderr.find("ran 2 frames"), std::string::npos) << run._stderr;

    const RunResult version = hh::test::RunCapturing({"hordehunt", "--version"});
    EXPECT_EQ(version._status, 0);
    EXPECT_EQ(version._stdout, "hordehunt " + report.at("version").get<std::string>() + "\n");
    // regex_match must cover the whole string: 1.2.3 passes, while 1.2 or 1.2.3-dev does not.
    EXPECT_TRUE(
        std::regex_match(report.at("version").get<std::string>(), std::regex(R"(\d+\.\d+\.\d+)")))
        << report.at("version");
}

TEST(AppArguments, OutputsNamingTheProgressStoreAreRefusedAndTheStoreKept) {
    Folder dir;
    // A plain first run creates the store, so that the refused runs below have something to harm.
    ASSERT_EQ(RunGame(dir, {})._status, 0);
    const std::string store = dir.File("data/progress.db");
    const std::string before = Read(store);
    ASSERT_FALSE(before.empty());
    // The second path reaches the same file by a detour, so comparing the text of the paths would
    // miss it. The -wal, -shm and -journal names are the side files SQLite keeps next to a
    // database.
    const std::vector<std::string> cases[] = {
        {"--report", "{data}/progress.db"},         {"--report", "{data}/../data/./progress.db"},
        {"--record", "{data}/progress.db-wal"},     {"--screenshot", "{data}/progress.db-shm"},
        {"--report", "{data}/progress.db-journal"},
    };
    // These cases share one folder on purpose: each must leave the store byte for byte as the
    // first run left it.
    for (const auto& c : cases) {
        const RunResult run = RunGame(dir, c);
        EXPECT_EQ(run._status, 2) << c[0] << " " << c[1];
        EXPECT_EQ(std::count(run._stderr.begin(), run._stderr.end(), '\n'), 1) << run._stderr;
        EXPECT_NE(run._stderr.find("is the progress store"), std::string::npos) << run._stderr;
        EXPECT_EQ(Read(store), before) << c[0] << " " << c[1];
    }
    // Opening the output before refusing it would have left a file here.
    EXPECT_FALSE(fs::exists(dir.File("data/progress.db-journal")));
}

TEST(AppArguments, OutputsThatCannotBeWrittenWholeFailTheRun) {
    // /dev/full opens normally but fails every write for lack of space, so the error shows only
    // once data is written or flushed. The last path fails for another reason: its folders do not
    // exist.
    const std::vector<std::string> cases[] = {
        {"--report", "/dev/full"},
        {"--record", "/dev/full"},
        {"--report", "{data}/no/such/folder/report.json"},
    };
    for (const auto& c : cases) {
        Folder dir;
        const RunResult run = RunGame(dir, c);
        EXPECT_EQ(run._status, 2) << c[0] << " " << c[1];
        EXPECT_NE(run._stderr.find("cannot write"), std::string::npos) << run._stderr;
    }
}

}  // namespace
