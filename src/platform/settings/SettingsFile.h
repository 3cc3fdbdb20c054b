#pragma once

#include <string>

#include "platform/render/GraphicsQuality.h"

namespace hh {

// The player's choices, as they are kept between runs (apart from the game's progress).
struct SettingsValues {
    float _musicVolume = 1;  // 0 (off) .. 1
    float _soundVolume = 1;  // 0 (off) .. 1
    GraphicsQuality _quality = GraphicsQuality::High;
    bool _sticksSwapped = false;  // the aim stick on the left, for left-handed play
};

// settings.json: one JSON object with the keys "musicVolume", "soundVolume", "quality" and
// "sticksSwapped". Members it does not know are kept when it is written again.
class SettingsFile {
public:
    static constexpr const char* kFileName = "settings.json";

    // Where the file lives for a data folder: the one place its location is written.
    static std::string PathFor(const std::string& dataDir);

    // A missing file gives the defaults and no error. A key that is missing keeps its default;
    // a key with a bad value keeps its default too, and the file being unreadable or malformed
    // gives every default: false then, with `error` one line naming the file and what is wrong.
    static bool Load(const std::string& path, SettingsValues& values, std::string& error);
    // Written whole or not at all, so a crash never leaves half a file.
    static bool Save(const std::string& path, const SettingsValues& values, std::string& error);
};

}  // namespace hh
