#pragma once

namespace hh {

// The game's version, set once in the build ("0.3.0").
const char* GameVersion();

// The run report's own version: raised whenever a field changes meaning or goes, so a reader
// of old reports can tell them apart. Adding a field does not raise it.
constexpr int kReportVersion = 1;

}  // namespace hh
