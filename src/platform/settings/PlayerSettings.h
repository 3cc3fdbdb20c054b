#pragma once

#include <cstdint>
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/settings/SettingsFile.h"

namespace hh {

// The player's settings in play: music and sound levels, graphics quality and which side each
// stick sits on. Every change is applied at once (to the engine's sound and renderer; the HUD
// watches Revision() for the sticks) and written to the settings file, so it holds for later
// runs too. A file that cannot be written leaves the change in force for this run, said once.
//
// The app makes it with the engine after the sound and the renderer and opens it on the
// settings file; until then it holds the defaults and keeps nothing. Main thread only.
class PlayerSettings : public EngineSystem {
public:
    static constexpr ServerKind kKind = ServerKind::Settings;

    explicit PlayerSettings(Engine& engine);
    ~PlayerSettings() override;

    // Reads `path` (one error line for a bad file; the defaults stand in) and applies it.
    void Open(std::string path);
    const SettingsValues& Values() const { return _values; }
    const std::string& FilePath() const { return _path; }

    void SetMusicVolume(float volume);
    void SetSoundVolume(float volume);
    void SetQuality(GraphicsQuality quality);
    void SetSticksSwapped(bool swapped);

    // Grows with every change, so a component can notice one by comparing a number each frame.
    uint32_t Revision() const { return _revision; }
    // Hands the levels to the engine's sound and the quality to its renderer.
    void Apply() const;

private:
    void Changed();

    SettingsValues _values;
    std::string _path;
    uint32_t _revision = 0;
    bool _saveFailureSaid = false;
};

}  // namespace hh
