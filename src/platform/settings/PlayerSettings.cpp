/*
 * Holds the player's settings and carries each change to where it takes effect. The setters store
 * their value and call Changed, which raises the revision, applies the values to sound and
 * renderer, and saves them once Open has given a path. Open loads and applies without saving.
 */
#include "platform/settings/PlayerSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace hh {

namespace {
// Limits a volume to 0 to 1, so 1.4 gives 1 and -0.2 gives 0. NaN and infinities become full
// volume; NaN would slip through the comparisons alone.
float Level(float volume) {
    return std::isfinite(volume) ? (volume < 0 ? 0 : (volume > 1 ? 1 : volume)) : 1.0f;
}
}  // namespace

PlayerSettings::PlayerSettings(Engine& engine) : EngineSystem(engine, kKind) {
    AddReportSection("settings", [this] {
        return nlohmann::json{{"musicVolume", _values._musicVolume},
                              {"soundVolume", _values._soundVolume},
                              {"quality", QualityName(_values._quality)},
                              {"sticksSwapped", _values._sticksSwapped},
                              {"file", _path}};
    });
}

PlayerSettings::~PlayerSettings() = default;

void PlayerSettings::Open(std::string path) {
    _path = std::move(path);
    std::string error;
    if (!SettingsFile::Load(_path, _values, error))
        Log::Error(error);
    // Raised even after a failed load, since the values may have been reset to defaults.
    ++_revision;
    Apply();
}

void PlayerSettings::SetMusicVolume(float volume) {
    _values._musicVolume = Level(volume);
    Changed();
}

void PlayerSettings::SetSoundVolume(float volume) {
    _values._soundVolume = Level(volume);
    Changed();
}

void PlayerSettings::SetQuality(GraphicsQuality quality) {
    _values._quality = quality;
    Changed();
}

void PlayerSettings::SetSticksSwapped(bool swapped) {
    _values._sticksSwapped = swapped;
    Changed();
}

void PlayerSettings::Apply() const {
    Engine* engine = JoinedEngine();
    if (!engine)
        return;
    if (AudioSystem* audio = engine->Server<AudioSystem>()) {
        audio->SetBusVolume(AudioBus::Music, _values._musicVolume);
        audio->SetBusVolume(AudioBus::Sound, _values._soundVolume);
    }
    if (Renderer* renderer = engine->Server<Renderer>())
        renderer->SetQuality(_values._quality);
}

// Setting the same value again also counts as a change and writes the file.
void PlayerSettings::Changed() {
    ++_revision;
    Apply();
    if (_path.empty())
        return;
    std::string error;
    if (!SettingsFile::Save(_path, _values, error) && !_saveFailureSaid) {
        _saveFailureSaid = true;
        Log::Warning(error + "; the settings hold for this run only");
    }
}

}  // namespace hh
