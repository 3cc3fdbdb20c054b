#pragma once

#include <string>
#include <string_view>

namespace hh {

// A file the game writes for the player (a report, a recording, a screenshot) that is either
// written whole or not at all. The bytes go to a temporary file beside the target, which takes
// the target's name only once everything reached the disk, so a full disk or a crash never
// leaves a truncated file where a good one was. A target that exists but is not a regular file
// (a terminal, /dev/stdout, a pipe) is written in place, and a failed write there still fails.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();  // discards what was written unless it was committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Writes `bytes` to `path` in one go; false with `error` set (naming the path) on failure.
    static bool WriteWhole(const std::string& path, std::string_view bytes, std::string& error);

    bool Open(const std::string& path, std::string& error);
    // False once any write failed; later writes are then ignored.
    bool Write(std::string_view bytes);
    // Makes the file appear under its name; false with `error` set when any write failed.
    bool Commit(std::string& error);
    void Discard();

    bool IsOpen() const { return _fd >= 0; }
    bool Failed() const { return _failed; }
    const std::string& Path() const { return _path; }

private:
    int _fd = -1;
    bool _inPlace = false;  // writing the target itself, not a temporary beside it
    bool _failed = false;
    int _errno = 0;
    std::string _path;
    std::string _tempPath;
};

}  // namespace hh
