#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace hh::test {

// A fresh folder of its own under the system's temporary folder, removed with everything in it
// when the helper goes. mkdtemp picks a name no other process holds, so tests and benchmarks
// running side by side never meet in the same folder.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "hh") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX"));
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder from " + pattern);
        _path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // A test may have taken the write permission away to provoke a failure.
        std::filesystem::permissions(_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::string String() const { return _path.string(); }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return _path / name;
    }

private:
    std::filesystem::path _path;
};

}  // namespace hh::test
