#pragma once

#include <string>

#include "platform/assets/Paths.h"
#include "support/TempDir.h"

namespace hh::test {

// The game's writable data folder (and settings folder) for as long as a test or benchmark holds
// it: the files a loaded scene writes (the localization copy, progress, settings) land in a fresh
// folder of its own, not in the folder the run was started from, where parallel runs would share
// them. The folder named before comes back when the helper goes, so nothing points at a removed
// folder afterwards.
class DataFolder {
public:
    explicit DataFolder(const std::string& prefix = "hh-data")
        : _dir(prefix), _previous(Paths::DataDir()), _previousConfig(Paths::ConfigDir()) {
        Paths::SetDataDir(_dir.String());
        Paths::SetConfigDir(_dir.String());
    }
    ~DataFolder() {
        Paths::SetDataDir(_previous);
        Paths::SetConfigDir(_previousConfig);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::filesystem::path& Path() const { return _dir.Path(); }
    std::string String() const { return _dir.String(); }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return _dir / name; }

private:
    TempDir _dir;
    std::string _previous;
    std::string _previousConfig;
};

}  // namespace hh::test
