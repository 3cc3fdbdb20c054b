/*
 * Drives the settings panel: each control handler changes one value in the engine's
 * PlayerSettings, then Refresh redraws the values from there. The panel keeps no copy of the
 * settings, so what it shows is what the settings object holds. OpenSettings prepares the panel by
 * closing the confirmation, filling in the fixed labels and refreshing the values. The progress
 * reset takes a separate path through AskResetProgress and then ConfirmResetProgress or
 * CancelResetProgress, and works on the ProgressStore.
 */
#include "presentation/SettingsPanelScript.h"

#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "localization/LocalizationManager.h"
#include "platform/core/ComponentType.h"
#include "platform/settings/Settings.h"
#include "platform/store/Store.h"

namespace hh {

namespace {
const Color kChosen{0.95f, 0.62f, 0.18f, 1};
const Color kNotChosen{0.22f, 0.24f, 0.28f, 1};
struct Label {
    const char* _path;
    const char* _key;
};
// Position matters: entry i gives both the path behind `_labels[i]` and the key Localize writes
// into it. A new row also needs kLabelCount raised in the header.
constexpr Label kLabels[] = {
    {"Window/Header/Text", "Settings"},
    {"Window/Music Row/Label", "Music"},
    {"Window/Sound Row/Label", "Sound"},
    {"Window/Quality Row/Label", "Graphics"},
    {"Window/Quality Row/Low Button/Text", "QualityLow"},
    {"Window/Quality Row/Medium Button/Text", "QualityMedium"},
    {"Window/Quality Row/High Button/Text", "QualityHigh"},
    {"Window/Sticks Row/Label", "LeftHanded"},
    {"Window/Reset Button/Text", "ResetProgress"},
    {"Window/Close Button/Text", "Close"},
    {"Window/Confirm Window/Yes Button/Text", "ResetProgressYes"},
    {"Window/Confirm Window/No Button/Text", "ResetProgressNo"},
};
// Expands the index pack into one reference per table row, so the array is built in place from the
// paths, each resolved from the panel's own object.
template <size_t... I>
std::array<SceneRef<Text>, sizeof...(I)> LabelRefs(std::index_sequence<I...>) {
    return {SceneRef<Text>(kLabels[I]._path, RefRoot::Self)...};
}
}  // namespace

SettingsPanelScript::SettingsPanelScript()
    : _labels(LabelRefs(std::make_index_sequence<kLabelCount>{})) {
    // Stops the build when the table and the header's count drift apart, which would otherwise
    // leave rows unused or index past the table.
    static_assert(std::size(kLabels) == kLabelCount);
}

void SettingsPanelScript::DeclareFields(FieldTable<SettingsPanelScript>& table) {
    table.Field("_hideWhileOpen", &SettingsPanelScript::_hideWhileOpen)
        .Refs(&SettingsPanelScript::_confirm, &SettingsPanelScript::_question,
              &SettingsPanelScript::_musicValue, &SettingsPanelScript::_soundValue,
              &SettingsPanelScript::_qualityButtons, &SettingsPanelScript::_sticksButton,
              &SettingsPanelScript::_sticksText, &SettingsPanelScript::_labels);
}

PlayerSettings* SettingsPanelScript::Settings() const {
    return GetEngine().Server<PlayerSettings>();
}

void SettingsPanelScript::OpenSettings() {
    if (Object* hide = _hideWhileOpen.Get())
        hide->SetActive(false);
    GetObject().SetActive(true);
    // The confirmation may have been left open when the panel was last closed; opening always
    // begins without it.
    if (Object* confirm = _confirm.Get())
        confirm->SetActive(false);
    Localize();
    Refresh();
}

void SettingsPanelScript::CloseSettings() {
    GetObject().SetActive(false);
    if (Object* hide = _hideWhileOpen.Get())
        hide->SetActive(true);
}

float SettingsPanelScript::Stepped(float volume, int step) {
    // Rounds to the nearest quarter before stepping, so a value off the grid lands back on it: 0.6
    // * 4 = 2.4 becomes 2, and one step up gives 3 / 4 = 0.75. The clamp keeps a step past either
    // end at 0 or 1.
    const int at = int(std::lround(volume * kVolumeSteps)) + step;
    return float(at < 0 ? 0 : (at > kVolumeSteps ? kVolumeSteps : at)) / kVolumeSteps;
}

void SettingsPanelScript::ChangeMusicVolume(int step) {
    if (PlayerSettings* settings = Settings())
        settings->SetMusicVolume(Stepped(settings->Values()._musicVolume, step));
    Refresh();
}

void SettingsPanelScript::ChangeSoundVolume(int step) {
    if (PlayerSettings* settings = Settings())
        settings->SetSoundVolume(Stepped(settings->Values()._soundVolume, step));
    Refresh();
}

void SettingsPanelScript::ChooseQuality(int quality) {
    PlayerSettings* settings = Settings();
    // The range is checked before the cast, so a number outside the enum never reaches the
    // settings; the panel is then just redrawn unchanged.
    if (settings && quality >= 0 && quality <= int(GraphicsQuality::High))
        settings->SetQuality(GraphicsQuality(quality));
    Refresh();
}

void SettingsPanelScript::SwitchSticks() {
    if (PlayerSettings* settings = Settings())
        settings->SetSticksSwapped(!settings->Values()._sticksSwapped);
    Refresh();
}

void SettingsPanelScript::AskResetProgress() {
    if (Object* confirm = _confirm.Get())
        confirm->SetActive(true);
    // Written at each asking, since a failed reset leaves its failure message in this same text.
    SetText(_question, "ResetProgressQuestion");
}

void SettingsPanelScript::CancelResetProgress() {
    if (Object* confirm = _confirm.Get())
        confirm->SetActive(false);
}

void SettingsPanelScript::ConfirmResetProgress() {
    ProgressStore* store = GetEngine().Server<ProgressStore>();
    if (!store || !store->EraseAll()) {
        // Nothing was erased; the player is told and may try again.
        SetText(_question, "ResetProgressFailed");
        // Leaves the confirmation open and the scene loaded, so the same button can be pressed
        // again.
        return;
    }
    // Set before the menu loads, so it runs at normal speed whatever time scale was in force here.
    GetEngine().GetTime().SetTimeScale(1);
    GetEngine().LoadScene("Main Menu");
}

std::string SettingsPanelScript::VolumeText(float volume) const {
    // Zero reads as the localized word for off; other levels are rounded to a whole percentage,
    // 0.75 giving "75 %".
    if (volume <= 0)
        return LocalizationManager::Localize("Off");
    return std::to_string(int(std::lround(volume * 100))) + " %";
}

void SettingsPanelScript::Refresh() {
    const PlayerSettings* settings = Settings();
    // With no PlayerSettings in the engine the panel shows the default-constructed values instead
    // of failing.
    const SettingsValues values = settings ? settings->Values() : SettingsValues{};
    if (Text* music = _musicValue.Get())
        music->SetText(VolumeText(values._musicVolume));
    if (Text* sound = _soundValue.Get())
        sound->SetText(VolumeText(values._soundVolume));
    for (size_t i = 0; i < _qualityButtons.size(); ++i)
        if (Image* image = _qualityButtons[i].Get())
            image->SetColor(int(i) == int(values._quality) ? kChosen : kNotChosen);
    SetText(_sticksText, values._sticksSwapped ? "On" : "Off");
    if (Image* image = _sticksButton.Get())
        image->SetColor(values._sticksSwapped ? kChosen : kNotChosen);
}

void SettingsPanelScript::Localize() {
    for (size_t i = 0; i < kLabelCount; ++i)
        SetText(_labels[i], kLabels[i]._key);
}

void SettingsPanelScript::SetText(const SceneRef<Text>& label, std::string_view key) {
    if (Text* text = label.Get())
        text->SetText(LocalizationManager::Localize(key));
}

}  // namespace hh
