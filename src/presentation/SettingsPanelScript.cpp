#include "presentation/SettingsPanelScript.h"

#include <cmath>
#include <string>

#include "localization/LocalizationManager.h"
#include "platform/core/ComponentType.h"
#include "platform/settings/Settings.h"
#include "platform/store/Store.h"

namespace hh {

namespace {
const Color kChosen{0.95f, 0.62f, 0.18f, 1};
const Color kNotChosen{0.22f, 0.24f, 0.28f, 1};
constexpr const char* kQualityButtons[] = {"Window/Quality Row/Low Button",
                                           "Window/Quality Row/Medium Button",
                                           "Window/Quality Row/High Button"};
}  // namespace

void SettingsPanelScript::DeclareFields(FieldTable<SettingsPanelScript>& table) {
    table.Field("_hideWhileOpen", &SettingsPanelScript::_hideWhileOpen);
}

PlayerSettings* SettingsPanelScript::Settings() const {
    return GetEngine().Server<PlayerSettings>();
}

void SettingsPanelScript::OpenSettings() {
    if (Object* hide = _hideWhileOpen.Get())
        hide->SetActive(false);
    GetObject().SetActive(true);
    if (Object* confirm = Part("Window/Confirm Window"))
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
    if (Object* confirm = Part("Window/Confirm Window"))
        confirm->SetActive(true);
    SetText("Window/Confirm Window/Question", "ResetProgressQuestion");
}

void SettingsPanelScript::CancelResetProgress() {
    if (Object* confirm = Part("Window/Confirm Window"))
        confirm->SetActive(false);
}

void SettingsPanelScript::ConfirmResetProgress() {
    ProgressStore* store = GetEngine().Server<ProgressStore>();
    if (!store || !store->EraseAll()) {
        // Nothing was erased; the player is told and may try again.
        SetText("Window/Confirm Window/Question", "ResetProgressFailed");
        return;
    }
    GetEngine().GetTime().SetTimeScale(1);
    GetEngine().LoadScene("Main Menu");
}

std::string SettingsPanelScript::VolumeText(float volume) const {
    if (volume <= 0)
        return LocalizationManager::Localize("Off");
    return std::to_string(int(std::lround(volume * 100))) + " %";
}

void SettingsPanelScript::Refresh() {
    const PlayerSettings* settings = Settings();
    const SettingsValues values = settings ? settings->Values() : SettingsValues{};
    SetTextValue("Window/Music Row/Value", VolumeText(values._musicVolume));
    SetTextValue("Window/Sound Row/Value", VolumeText(values._soundVolume));
    for (int i = 0; i < 3; ++i)
        if (Object* button = Part(kQualityButtons[i]))
            if (auto* image = button->GetComponent<Image>())
                image->SetColor(i == int(values._quality) ? kChosen : kNotChosen);
    SetText("Window/Sticks Row/Switch Button/Text", values._sticksSwapped ? "On" : "Off");
    if (Object* button = Part("Window/Sticks Row/Switch Button"))
        if (auto* image = button->GetComponent<Image>())
            image->SetColor(values._sticksSwapped ? kChosen : kNotChosen);
}

void SettingsPanelScript::Localize() {
    struct Entry {
        const char* _path;
        const char* _key;
    };
    static constexpr Entry kTexts[] = {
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
    for (const Entry& entry : kTexts)
        SetText(entry._path, entry._key);
}

void SettingsPanelScript::SetText(std::string_view path, std::string_view key) {
    SetTextValue(path, LocalizationManager::Localize(key));
}

void SettingsPanelScript::SetTextValue(std::string_view path, const std::string& text) {
    if (Object* o = Part(path))
        if (Text* t = o->GetComponent<Text>())
            t->SetText(text);
}

}  // namespace hh
