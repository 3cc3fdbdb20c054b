#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace hh {

class PlayerSettings;

// The settings panel, the same in the menu and behind the pause window: music and sound levels
// (each down to off), graphics quality, the sticks' sides for left-handed play, and a progress
// reset behind a confirmation. Every choice goes to the engine's PlayerSettings, which applies
// and keeps it. The component sits on the panel's root; its parts are found by their paths.
class SettingsPanelScript : public Component {
public:
    static void DeclareFields(FieldTable<SettingsPanelScript>& table);

    // Hidden while the panel shows and shown again when it closes (the pause window).
    Handle<Object> _hideWhileOpen;

    // Volumes move in quarters: off, 25 %, 50 %, 75 %, 100 %.
    static constexpr int kVolumeSteps = 4;

    void OpenSettings();
    void CloseSettings();
    void ChangeMusicVolume(int step);
    void ChangeSoundVolume(int step);
    // 0 low, 1 medium, 2 high.
    void ChooseQuality(int quality);
    void SwitchSticks();
    void AskResetProgress();
    void CancelResetProgress();
    // Erases the progress and starts the menu afresh, as on a new install.
    void ConfirmResetProgress();

    bool IsOpen() const { return GetObject().ActiveSelf(); }

private:
    PlayerSettings* Settings() const;
    void Refresh();
    void Localize();
    void SetText(std::string_view path, std::string_view key);
    void SetTextValue(std::string_view path, const std::string& text);
    Object* Part(std::string_view path) const { return GetObject().Find(path); }
    static float Stepped(float volume, int step);
    std::string VolumeText(float volume) const;
};

}  // namespace hh
