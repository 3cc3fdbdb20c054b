#pragma once

#include <memory>

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/ui/Ui.h"

namespace hh {

class ProgressStore;

// Drives the menu room: its start-up (frame rate, texts, first-run progress, music, displays),
// the navigation over the boards by taps cast into the room, the map board (browse, research,
// play), and the garage and the armoury worked through the canvas panels.
class MenuManagerScript : public Component {
public:
    enum class Menus { Main = 0, Selector = 1, MapSelector = 2, Weapons = 3, Vehicles = 4 };
    // The three forms of the pop-up that shows an amount just spent.
    enum class PopupForm { Research, Buy, Spares };

    static constexpr int kTargetFrameRate = 60;
    static constexpr float kStandTurnSeconds = 24;
    // One-shot effects, by their index in `_clips`.
    static constexpr int kClipButton = 0, kClipFlip = 1, kClipVehicle = 2, kClipWeapon = 3,
                         kClipSpend = 4, kClipRefusal = 5, kClipUpgrade = 6;

    Handle<Object> _levelObject;
    Handle<Object> _canvasObject;
    Handle<Camera> _camera;
    Handle<SoundSource> _audioSource;
    // The picture of each map: a template of a miniature of the map, shown on the map board.
    // Its length is the number of maps.
    std::vector<Handle<Object>> _mapsSprites;
    // Both the localization key of each map's shown name and the name of its scene.
    std::vector<std::string> _mapsNames;
    std::vector<int32_t> _mapsPrices;
    // Display models, names (shown as they stand) and prices of the vehicles, by vehicle id.
    std::vector<Handle<Object>> _vehicleTemplates;
    std::vector<std::string> _vehiclesName;
    std::vector<int32_t> _vehiclesPrice;
    // How each vehicle rates out of five before upgrades, shown before it is bought.
    std::vector<int32_t> _vehiclesSpeedRating;
    std::vector<int32_t> _vehiclesFuelRating;
    // Display models (their object names are shown; "Melee" tags melee weapons) and prices of
    // the weapons, by weapon id.
    std::vector<Handle<Object>> _weaponsTemplates;
    std::vector<int32_t> _weaponsPrice;
    // How each weapon rates out of five before upgrades (ammunition 0 for melee weapons).
    std::vector<int32_t> _weaponsDamageRating;
    std::vector<int32_t> _weaponsAmmoRating;
    // Background tracks; one is picked at random at every visit.
    std::vector<const AudioClip*> _musics;
    std::vector<const AudioClip*> _clips;
    // The desktop's Quit entry on the title board, and the window asking whether to quit.
    Handle<Object> _quitEntry;
    Handle<Object> _quitWindow;
    Menus _currentMenu = Menus::Main;
    RaycastHit _hit;
    bool _isAllowToClick = true;
    int32_t _currentMapID = 0;
    int32_t _currentVehiclePage = 0;
    int32_t _currentWeaponPage = 0;

    static void DeclareFields(FieldTable<MenuManagerScript>& table);
    static const char* MenuName(Menus menu);

    // --- Start-up
    void VariablesInitialization();
    void LocalizeText();
    void StartSettings();

    // --- Navigation and the map board
    // What a tap on a room object does in the current state; the navigation step calls it
    // with the object its ray hit, the desktop keys with the entry they stand for.
    void TapRoomObject(Object& hit);
    void ShowMap(int32_t mapId);
    void ResearchCurrentMap();
    void UncheckFontStyle(Collider& collider);
    void DeactivateMapSelector();
    void DeactivateVehicleMenu();
    void DeactivateWeaponMenu();

    // --- Leaving the game from the title board: the Quit entry and Escape ask first
    void AskToQuit();
    void AnswerQuit(bool quit);
    // Escape may ask: on the title board of a game ended from inside it (a browser's page is
    // left by closing its tab).
    bool QuitAllowed() const;
    // The entry shows where Escape may ask and no touch screen is in use (a phone's game is
    // left from the phone).
    bool QuitOffered() const;
    bool QuitAsked() const;

    // --- Displays shared by the boards, the garage and the armoury
    void RefreshMoneyDisplay();
    void RefreshSparesDisplay();
    void PlayPopup(PopupForm form, int64_t amount);
    void FadeInPanel(Object& panel);
    void FadeOutPanel(Object& panel, std::function<void()> onFaded);
    // Back from the garage or the armoury to the selector board, in two halves so the armoury
    // can close its case between them.
    void BeginLeavingToSelector(VirtualCamera* camera);
    void FinishLeavingToSelector(TextLabel3D* boardEntry, Object* panel,
                                 void (MenuManagerScript::*deactivate)());

    // --- The garage
    void CheckVehiclePage(int vehicleID);
    void SwitchVehiclePages(bool isNextPage);
    void BuySelectVehicle();
    void UpgradeVehicle(bool isSpeed);
    void ExitVehicleSelectorMenu();

    // --- The armoury
    void CheckWeaponPage(int weaponID);
    void SwitchWeaponPages(bool isNextPage);
    void BuySelectWeapon();
    void UpgradeWeapon(bool isDamage);
    void ExitWeaponSelectorMenu();

    // Taps the navigation step has handled since the scene started.
    int Taps() const { return _taps; }
    // The report's view: state, pages, displays and every tap target on screen.
    nlohmann::json ReportSection();

    // Paths of the room ("Level") and the canvas the menu works on.
    static constexpr const char* kBoard1 = "Main Menu Section/Interactive Objects/Board Origin 1";
    static constexpr const char* kBoard2 = "Main Menu Section/Interactive Objects/Board Origin 2";
    static constexpr const char* kBoard3 = "Main Menu Section/Interactive Objects/Board Origin 3";
    static constexpr const char* kMoneyText = "Main UI Section/Origin/Money BG/Text";
    static constexpr const char* kMoneyPopup = "Main UI Section/Origin/Money BG/Popup Text";
    static constexpr const char* kSparesText = "Main UI Section/Origin/Spares BG/Text";
    static constexpr const char* kSparesPopup = "Main UI Section/Origin/Spares BG/Popup Text";

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The engine's progress store; without one (a scene run on its own) an empty store in
    // memory, said once, so the menu still works.
    ProgressStore& Progress();
    std::unique_ptr<ProgressStore> _ownStore;

    // Picks and starts a background track on the "BG Music" child.
    void StartBackgroundMusic();
    void CheckContent() const;
    void NavigationStep();
    bool SettingsOpen() const;
    void ShowQuitEntry();
    void HandleDesktopKeys(const InputSystem& input);
    bool CastTap(const InputSystem& input);
    void FlipFirstBoard();
    void TapSelector(Object& hit);
    void TapMapBoard(Object& hit);
    void OpenGarage();
    void OpenArmoury();
    void BrowseMaps(int step);
    void ShowMapEntries(bool researched);
    void FlashMoneyRefused();

    // Garage and armoury helpers.
    void PaintBars(Object* frame, std::string_view levelKey);
    void ApplyUpgradeRule(Object* frame, std::string_view levelKey);
    void SetBuyButton(Object* button, bool enabled, const char* labelKey);
    // The rating bars of a page's item that is not owned yet; hidden once it is.
    void ShowStats(Object* stats, bool show, int32_t first, int32_t second);
    void ShowOnStand(Object* stand, const Handle<Object>& model);
    bool IsMelee(int32_t weaponId) const;
    void ShowWeaponFrames(bool melee, int32_t weaponId);
    void RiseWeapon();
    void StartUpgrade(Object* frame, const std::string& levelKey, Object* otherFrame,
                      const std::string& otherKey);

    void PlayClip(int index);
    Object* Room(std::string_view path) const;
    Object* Ui(std::string_view path) const;
    template <class T>
    T* RoomComponent(std::string_view path) const {
        Object* o = Room(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* UiComponent(std::string_view path) const {
        Object* o = Ui(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    void SetRoomLabel(std::string_view path, std::string text);
    void SetUiText(std::string_view path, std::string text);
    static void SetCameraPriority(VirtualCamera* camera, int priority);
    void AddRoomTargets(nlohmann::json& targets);

    int _taps = 0;
    bool _windowWasOpen = false;

    // The room's and the panels' objects the menu works in play, found when the scene is built.
    SceneRef<> _board1{"Level/Main Menu Section/Interactive Objects/Board Origin 1"};
    SceneRef<> _board2{"Level/Main Menu Section/Interactive Objects/Board Origin 2"};
    SceneRef<> _board3{"Level/Main Menu Section/Interactive Objects/Board Origin 3"};
    SceneRef<> _playEntry{"Level/Main Menu Section/Interactive Objects/Board Origin 2/PLAY BUTTON"};
    SceneRef<TextLabel3D> _vehiclesEntry{
        "Level/Main Menu Section/Interactive Objects/Board Origin 2/VEHICLES BUTTON"};
    SceneRef<TextLabel3D> _weaponsEntry{
        "Level/Main Menu Section/Interactive Objects/Board Origin 2/WEAPONS BUTTON"};
    SceneRef<> _mapLeft{"Level/Main Menu Section/Interactive Objects/Board Origin 3/Left Arrow"};
    SceneRef<> _mapRight{"Level/Main Menu Section/Interactive Objects/Board Origin 3/Right Arrow"};
    SceneRef<> _mapBack{"Level/Main Menu Section/Interactive Objects/Board Origin 3/Back Button"};
    SceneRef<> _mapPlay{"Level/Main Menu Section/Interactive Objects/Board Origin 3/Play Button"};
    SceneRef<> _mapSprite{"Level/Main Menu Section/Interactive Objects/Board Origin 3/Map Sprite"};
    SceneRef<TextLabel3D> _mapName{
        "Level/Main Menu Section/Interactive Objects/Board Origin 3/Map Name"};
    SceneRef<> _researchWindow{
        "Level/Main Menu Section/Interactive Objects/Board Origin 3/Research Window"};
    SceneRef<> _researchHeader{
        "Level/Main Menu Section/Interactive Objects/Board Origin 3/Research Window/Research "
        "Header"};
    SceneRef<TextLabel3D> _researchPrice{
        "Level/Main Menu Section/Interactive Objects/Board Origin 3/Research Window/Research "
        "Price"};
    SceneRef<> _carSection{"Level/Car Selector Section"};
    SceneRef<> _carStand{"Level/Car Selector Section/Interactive Objects/Car"};
    SceneRef<> _weaponSection{"Level/Weapon Selector Section"};
    SceneRef<> _weaponHolder{"Level/Weapon Selector Section/Interactive Objects/Weapon"};
    SceneRef<> _ammoCap{"Level/Weapon Selector Section/Interactive Objects/Ammo Cap Origin"};
    SceneRef<VirtualCamera> _boardCamera{"Level/Cameras/WhiteBoard Camera"};
    SceneRef<VirtualCamera> _garageCamera{"Level/Cameras/CarSelection Camera"};
    SceneRef<VirtualCamera> _armouryCamera{"Level/Cameras/WeaponSelection Camera"};
    SceneRef<Text> _moneyDisplay{"Canvas/Main UI Section/Origin/Money BG/Text"};
    SceneRef<Text> _moneyPopup{"Canvas/Main UI Section/Origin/Money BG/Popup Text"};
    SceneRef<Text> _sparesDisplay{"Canvas/Main UI Section/Origin/Spares BG/Text"};
    SceneRef<Text> _sparesPopup{"Canvas/Main UI Section/Origin/Spares BG/Popup Text"};
    SceneRef<> _settingsPanel{"Canvas/Settings Panel"};
    SceneRef<> _buyWindow{"Canvas/Buy Window"};
    SceneRef<> _buyPrice{"Canvas/Buy Window/Price Text"};
    SceneRef<> _vehicleMenu{"Canvas/VehicleMenu"};
    SceneRef<> _carName{"Canvas/VehicleMenu/Main Menu Bottom/Frame Car Name"};
    SceneRef<> _carSpeed{"Canvas/VehicleMenu/Main Menu Bottom/Frame Car Speed"};
    SceneRef<> _carFuel{"Canvas/VehicleMenu/Main Menu Bottom/Frame Car Fuel"};
    SceneRef<> _carBuy{"Canvas/VehicleMenu/Main Menu Bottom/Buy Button"};
    SceneRef<> _carStats{"Canvas/VehicleMenu/Main Menu Bottom/Stats"};
    SceneRef<> _weaponMenu{"Canvas/WeaponMenu"};
    SceneRef<> _weaponName{"Canvas/WeaponMenu/Main Menu Bottom/Frame Weapon Name"};
    SceneRef<> _weaponDamage{"Canvas/WeaponMenu/Main Menu Bottom/Frame Weapon Damage"};
    SceneRef<> _weaponAmmo{"Canvas/WeaponMenu/Main Menu Bottom/Frame Weapon Ammo"};
    SceneRef<> _weaponBuy{"Canvas/WeaponMenu/Main Menu Bottom/Buy Button"};
    SceneRef<> _weaponStats{"Canvas/WeaponMenu/Main Menu Bottom/Stats"};
};

}  // namespace hh
