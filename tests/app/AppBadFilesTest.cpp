// Every file the game reads must be a regular file of a sensible size: a pipe, an endless
// device, a folder or a huge file in its place is one error line and exit status 2, never a
// hang or a crash.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AppRun.h"
#include "app/App.h"
#include "platform/core/FileRead.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A folder of the test's own, with names inside it.
struct Folder : hh::test::TempDir {
    Folder() : TempDir("hh-bad-files") {}
    std::string File(const std::string& name) const { return String() + "/" + name; }
    void Write(const std::string& name, const std::string& bytes) const {
        fs::create_directories(fs::path(File(name)).parent_path());
        std::ofstream(File(name), std::ios::binary) << bytes;
    }
};

// A kind of file the game reads: where it lives and how a run comes to read it.
struct Kind {
    const char* _name;
    const char* _file;  // inside the run's folder
    size_t _cap;
    std::vector<std::string> _args;  // `{dir}` is the run's folder
    bool _json;
    int _lines;  // a broken prefab is named, then the scene entry that placed it
};

// What stands in the file's place.
struct Shape {
    const char* _name;
    std::function<void(const std::string& path, size_t cap)> _make;
    const char* _reason;  // part of the error line
    bool _jsonOnly;
};

int RunGame(const Folder& dir, std::vector<std::string> extra, std::string& err) {
    dir.Write("assets/scenes/Empty.json", R"({"objects": []})");
    dir.Write("assets/scenes/Uses Prefab.json", R"({"objects": [{"prefab": "Bad"}]})");
    dir.Write("assets/scenes/Uses Mesh.json",
              R"({"objects": [{"name": "Skin", "components": [)"
              R"({"type": "SkinnedMeshRenderer", "_mesh": "Bad"}]}]})");
    std::vector<std::string> args = {"hordehunt",  "--headless",    "--frames",
                                     "2",          "--assets",      dir.File("assets"),
                                     "--data-dir", dir.File("data")};
    for (std::string& a : extra)
        if (const size_t at = a.find("{dir}"); at != std::string::npos)
            a.replace(at, 5, dir.String());
    args.insert(args.end(), extra.begin(), extra.end());
    const hh::test::CapturedRun run = hh::test::RunCapturing(args);
    err = run._stderr;
    return run._status;
}

TEST(AppBadFiles, EachKindOfFileRefusesWhatIsNotARegularFileOfItsSize) {
    const Kind kinds[] = {
        {"scene", "assets/scenes/Bad.json", hh::file_caps::kScene, {"--scene", "Bad"}, true, 1},
        {"prefab",
         "assets/prefabs/Bad.json",
         hh::file_caps::kPrefab,
         {"--scene", "Uses Prefab"},
         true,
         2},
        {"mesh", "assets/meshes/Bad.json", hh::file_caps::kMesh, {"--scene", "Uses Mesh"}, true, 1},
        {"input script",
         "script.txt",
         hh::file_caps::kInputScript,
         {"--scene", "Empty", "--replay", "{dir}/script.txt"},
         false,
         1},
    };
    const Shape shapes[] = {
        {"a named pipe", [](const std::string& p, size_t) { ::mkfifo(p.c_str(), 0644); },
         "not a regular file", false},
        {"/dev/zero", [](const std::string& p, size_t) { fs::create_symlink("/dev/zero", p); },
         "not a regular file", false},
        {"a folder", [](const std::string& p, size_t) { fs::create_directories(p); }, "a folder",
         false},
        {"an oversized file",
         [](const std::string& p, size_t cap) {
             std::ofstream(p).close();
             fs::resize_file(p, cap + 1);  // sparse: costs no disk
         },
         "larger than", false},
        {"123 and a NUL byte",
         [](const std::string& p, size_t) { std::ofstream(p) << std::string("123\0", 4); },
         "a NUL byte", true},
    };
    for (const Kind& kind : kinds) {
        for (const Shape& shape : shapes) {
            if (shape._jsonOnly && !kind._json)
                continue;
            const std::string what = std::string(kind._name) + " that is " + shape._name;
            Folder dir;
            fs::create_directories(fs::path(dir.File(kind._file)).parent_path());
            shape._make(dir.File(kind._file), kind._cap);
            std::string err;
            EXPECT_EQ(RunGame(dir, kind._args, err), 2) << what;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), kind._lines) << what << ": " << err;
            EXPECT_NE(err.find(shape._reason), std::string::npos) << what << ": " << err;
            EXPECT_NE(err.find(dir.File(kind._file)), std::string::npos) << what << ": " << err;
        }
    }
}

TEST(AppBadFiles, AHugeNameIsQuotedShortAndControlBytesEscaped) {
    Folder dir;
    dir.Write("assets/scenes/Long.json", "{\"objects\": [{\"name\": \"" +
                                             std::string(1 << 20, 'N') +
                                             "\\u0000\\u001b[2J\", \"positon\": [0, 0, 0]}]}");
    std::string err;
    EXPECT_EQ(RunGame(dir, {"--scene", "Long"}, err), 2);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err.substr(0, 300);
    EXPECT_LT(err.size(), 1200u);
    EXPECT_NE(err.find("unknown entry member \"positon\""), std::string::npos) << err;
    EXPECT_NE(err.find("\\x00\\x1B[2J"), std::string::npos) << err;
    for (const char ch : err)
        EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << int(ch);
}

}  // namespace
