#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace hh {

class PlayerSettings;

// The settings panel, the same in the menu and behind the pause window: music and sound levels
// (each down to off), graphics quality, the sticks' sides for left-handed play, and a progress
// reset behind a confirmation. Every choice goes to the engine's PlayerSettings, which applies
// and keeps it. The component sits on the panel's root; its parts are found once, when the panel
// is built.
class SettingsPanelScript : public Component {
public:
    SettingsPanelScript();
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
    static void SetText(const SceneRef<Text>& label, std::string_view key);
    // The window's parts, found when the panel is built.
    SceneRef<> _confirm{"Window/Confirm Window", RefRoot::Self};
    SceneRef<Text> _question{"Window/Confirm Window/Question", RefRoot::Self};
    SceneRef<Text> _musicValue{"Window/Music Row/Value", RefRoot::Self};
    SceneRef<Text> _soundValue{"Window/Sound Row/Value", RefRoot::Self};
    std::array<SceneRef<Image>, 3> _qualityButtons{
        SceneRef<Image>("Window/Quality Row/Low Button", RefRoot::Self),
        SceneRef<Image>("Window/Quality Row/Medium Button", RefRoot::Self),
        SceneRef<Image>("Window/Quality Row/High Button", RefRoot::Self)};
    SceneRef<Image> _sticksButton{"Window/Sticks Row/Switch Button", RefRoot::Self};
    SceneRef<Text> _sticksText{"Window/Sticks Row/Switch Button/Text", RefRoot::Self};
    // The fixed labels, each with its key in the text table.
    static constexpr size_t kLabelCount = 12;
    std::array<SceneRef<Text>, kLabelCount> _labels;
    static float Stepped(float volume, int step);
    std::string VolumeText(float volume) const;
};

}  // namespace hh
