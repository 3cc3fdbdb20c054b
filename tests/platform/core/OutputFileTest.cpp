// Output files are written whole or not at all.
#include "platform/core/OutputFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A folder of the test's own, with names inside it.
struct Folder : hh::test::TempDir {
    Folder() : TempDir("hh-output") {}
    std::string File(const std::string& name) const { return String() + "/" + name; }
};

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string, not a failure.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts direct entries without descending. With one target in the folder, a result of 1 shows
// that no temporary file was left beside it.
size_t EntriesIn(const std::string& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++n;
    return n;
}

// Files may grow to this many bytes while it lives: a disk that fills up part-way.
class FileSizeLimit {
public:
    // Lowers the soft limit and leaves the hard one alone, so the destructor may raise it back
    // without privileges.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &_saved);
        // A write past the limit raises SIGXFSZ, which by default kills the process. Once ignored,
        // the write fails with an error that the code under test can report.
        _handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _handler);
    }

private:
    rlimit _saved{};
    void (*_handler)(int) = nullptr;
};

TEST(OutputFile, ReplacesTheFileWholeAndLeavesNoTemporary) {
    Folder dir;
    const std::string path = dir.File("report.json");
    // The unnamed stream closes at the end of this statement, so the old text is on disk before
    // the next call.
    std::ofstream(path) << "old";
    std::string error;
    ASSERT_TRUE(hh::OutputFile::WriteWhole(path, "new and longer", error)) << error;
    EXPECT_EQ(Read(path), "new and longer");
    EXPECT_EQ(EntriesIn(dir.String()), 1u);
}

TEST(OutputFile, AWriteThatFailsPartWayKeepsWhatWasThere) {
    Folder dir;
    const std::string path = dir.File("shot.png");
    std::ofstream(path) << "the earlier screenshot";
    std::string error;
    bool written = true;
    {
        // Of the 4096 bytes at most 64 fit, so the write breaks off part-way. The limit covers the
        // whole process, hence the inner scope, which lifts it before the checks run.
        FileSizeLimit limit(64);
        written = hh::OutputFile::WriteWhole(path, std::string(4096, 'x'), error);
    }
    EXPECT_FALSE(written);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(Read(path), "the earlier screenshot");
    EXPECT_EQ(EntriesIn(dir.String()), 1u);
}

TEST(OutputFile, TargetsThatCannotTakeTheBytesFail) {
    Folder dir;
    fs::create_directories(dir.File("a folder"));
    // The device opens normally and refuses the bytes on writing, while the other targets can't be
    // opened as files at all.
    const struct {
        std::string _path;
        const char* _why;
    } cases[] = {
        {"/dev/full", "a device with no room"},
        {dir.File("a folder"), "a folder"},
        {dir.File("no/such/folder/out.txt"), "a missing folder"},
        {"", "no name"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(hh::OutputFile::WriteWhole(c._path, "bytes", error)) << c._why;
        EXPECT_FALSE(error.empty()) << c._why;
    }
    EXPECT_TRUE(fs::is_directory(dir.File("a folder")));
}

TEST(OutputFile, ADeviceThatTakesBytesIsWrittenInPlace) {
    std::string error;
    EXPECT_TRUE(hh::OutputFile::WriteWhole("/dev/null", "bytes", error)) << error;
    // Putting a new file in the device's place would leave a regular file here.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

}  // namespace
