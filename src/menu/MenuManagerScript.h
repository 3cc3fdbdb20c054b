#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Core.h"

namespace hh {

// Drives the menu scene. At creation it runs the menu's start-up: the frame rate, the texts,
// the first-run progress and the money and spares displays.
class MenuManagerScript : public Component {
public:
    enum class Menus { Main = 0, Selector = 1, MapSelector = 2, Weapons = 3, Vehicles = 4 };

    static constexpr int kTargetFrameRate = 60;

    Handle<Object> _levelObject;
    Handle<Object> _canvasObject;
    // Both the localization key of each map's shown name and the name of its scene.
    std::vector<std::string> _mapsNames;
    std::vector<int32_t> _mapsPrices;
    // Background tracks; one is picked at random at every visit.
    std::vector<const AudioClip*> _musics;
    Menus _currentMenu = Menus::Main;
    bool _isAllowToClick = true;
    int32_t _currentMapID = 0;
    int32_t _currentVehiclePage = 0;
    int32_t _currentWeaponPage = 0;

    // The texts of the money and spares displays, kept here until the canvas shows them.
    std::string _moneyText;
    std::string _sparesText;

    // A localized text and the label it belongs to: a 3D label under the room ("Level") or a
    // text under the canvas.
    struct LabelText {
        const char* _path;
        bool _underCanvas;
        const char* _key;
        std::string _text;
    };
    std::vector<LabelText> _labelTexts;

    static void DeclareFields(FieldTable<MenuManagerScript>& table);

    void VariablesInitialization();
    void LocalizeText();
    void StartSettings();
    void RefreshMoneyDisplay();
    void RefreshSparesDisplay();

protected:
    void Awake() override;

private:
    // Picks and starts a background track on the "BG Music" child.
    void StartBackgroundMusic();
};

}  // namespace hh
