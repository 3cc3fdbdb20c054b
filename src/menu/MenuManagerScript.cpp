/*
 * Starts the menu room and supplies the small lookups and setters that the garage, the armoury and
 * the boards lean on. Awake runs the start-up in a fixed order: find the scene roots, write the
 * localized labels through them, then prepare the saved progress and show it. Labels are reached
 * by path below one of two roots, "Level" for the room and "Canvas" for the panels, held in
 * handles that are looked up once. Missing scene parts are logged or skipped, so an incomplete
 * scene still starts. Money and spares are not kept here but read from the progress store at each
 * refresh.
 */
#include "menu/MenuManagerScript.h"

#include <nlohmann/json.hpp>

#include "localization/LocalizationManager.h"
#include "localization/NumberFormat.h"
#include "platform/core/ComponentType.h"
#include "platform/store/Store.h"
#include "progress/ProgressKeys.h"

namespace hh {

// Field entries are registered under a name given as a string, so renaming a member does not
// rename its entry. The Refs entries need no name, since each SceneRef member carries its own
// scene path in the header.
void MenuManagerScript::DeclareFields(FieldTable<MenuManagerScript>& table) {
    table.Field("_mapsSprites", &MenuManagerScript::_mapsSprites)
        .Field("_mapsNames", &MenuManagerScript::_mapsNames)
        .Field("_mapsPrices", &MenuManagerScript::_mapsPrices)
        .Field("_vehicleTemplates", &MenuManagerScript::_vehicleTemplates)
        .Field("_vehiclesName", &MenuManagerScript::_vehiclesName)
        .Field("_vehiclesPrice", &MenuManagerScript::_vehiclesPrice)
        .Field("_vehiclesSpeedRating", &MenuManagerScript::_vehiclesSpeedRating)
        .Field("_vehiclesFuelRating", &MenuManagerScript::_vehiclesFuelRating)
        .Field("_weaponsTemplates", &MenuManagerScript::_weaponsTemplates)
        .Field("_weaponsPrice", &MenuManagerScript::_weaponsPrice)
        .Field("_weaponsDamageRating", &MenuManagerScript::_weaponsDamageRating)
        .Field("_weaponsAmmoRating", &MenuManagerScript::_weaponsAmmoRating)
        .Field("_musics", &MenuManagerScript::_musics)
        .Field("_clips", &MenuManagerScript::_clips)
        .Refs(&MenuManagerScript::_board1, &MenuManagerScript::_board2, &MenuManagerScript::_board3,
              &MenuManagerScript::_playEntry, &MenuManagerScript::_vehiclesEntry,
              &MenuManagerScript::_weaponsEntry, &MenuManagerScript::_mapLeft,
              &MenuManagerScript::_mapRight, &MenuManagerScript::_mapBack,
              &MenuManagerScript::_mapPlay, &MenuManagerScript::_mapSprite,
              &MenuManagerScript::_mapName, &MenuManagerScript::_researchWindow,
              &MenuManagerScript::_researchHeader, &MenuManagerScript::_researchPrice)
        .Refs(&MenuManagerScript::_carSection, &MenuManagerScript::_carStand,
              &MenuManagerScript::_weaponSection, &MenuManagerScript::_weaponHolder,
              &MenuManagerScript::_ammoCap, &MenuManagerScript::_boardCamera,
              &MenuManagerScript::_garageCamera, &MenuManagerScript::_armouryCamera)
        .Refs(&MenuManagerScript::_moneyDisplay, &MenuManagerScript::_moneyPopup,
              &MenuManagerScript::_sparesDisplay, &MenuManagerScript::_sparesPopup,
              &MenuManagerScript::_settingsPanel, &MenuManagerScript::_buyWindow,
              &MenuManagerScript::_buyPrice, &MenuManagerScript::_vehicleMenu,
              &MenuManagerScript::_carName, &MenuManagerScript::_carSpeed,
              &MenuManagerScript::_carFuel, &MenuManagerScript::_carBuy,
              &MenuManagerScript::_carStats, &MenuManagerScript::_weaponMenu,
              &MenuManagerScript::_weaponName, &MenuManagerScript::_weaponDamage,
              &MenuManagerScript::_weaponAmmo, &MenuManagerScript::_weaponBuy,
              &MenuManagerScript::_weaponStats)
        .Field("_quitEntry", &MenuManagerScript::_quitEntry)
        .Field("_quitWindow", &MenuManagerScript::_quitWindow);
}

// The switch has no default, so a compiler can warn when a new menu is added without a name here.
const char* MenuManagerScript::MenuName(Menus menu) {
    switch (menu) {
        case Menus::Main:
            return "Main";
        case Menus::Selector:
            return "Selector";
        case Menus::MapSelector:
            return "MapSelector";
        case Menus::Weapons:
            return "Weapons";
        case Menus::Vehicles:
            return "Vehicles";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "Main";
}

// The order matters: LocalizeText finds its labels through the root handles that
// VariablesInitialization sets, and would write nothing if it ran first.
void MenuManagerScript::Awake() {
    GetEngine().GetTime().SetTargetFrameRate(kTargetFrameRate);
    VariablesInitialization();
    LocalizeText();
    StartSettings();
    // The callback holds a plain pointer to this component, so it is registered under `this` and
    // has to be removed before the component goes.
    GetEngine().Report().AddProvider(this, "menu", [this] { return ReportSection(); });
}

void MenuManagerScript::OnDestroy() {
    // Without this the report would keep a callback into a destroyed component.
    GetEngine().Report().RemoveProviders(this);
}

void MenuManagerScript::VariablesInitialization() {
    World& world = GetWorld();
    _levelObject = world.Find("Level");
    _canvasObject = world.Find("Canvas");
    // A missing root is not fatal: Room and Ui then return null for every path below it.
    if (!_levelObject)
        Log::Error("menu scene has no top-level object 'Level'");
    if (!_canvasObject)
        Log::Error("menu scene has no top-level object 'Canvas'");
    _camera = Camera::Main(GetEngine());
    // The one-shot effects play from a source on this same object; the music has its own source on
    // the "BG Music" child.
    _audioSource = GetObject().GetComponent<SoundSource>();
    _currentMenu = Menus::Main;
    CheckContent();
}

// Only reports, and changes nothing. The vehicle rating lists are left out, as RatingOf gives 0
// for an id past their end.
void MenuManagerScript::CheckContent() const {
    // The lists are parallel by id; a shorter one would be read past its end on some page.
    if (_mapsNames.size() != _mapsSprites.size() || _mapsPrices.size() != _mapsSprites.size())
        Log::Error("menu: _mapsSprites, _mapsNames and _mapsPrices differ in length");
    if (_vehiclesName.size() != _vehicleTemplates.size() ||
        _vehiclesPrice.size() != _vehicleTemplates.size())
        Log::Error("menu: _vehicleTemplates, _vehiclesName and _vehiclesPrice differ in length");
    // There is no list of weapon names to compare, because the weapons show the object names of
    // their models.
    if (_weaponsPrice.size() != _weaponsTemplates.size())
        Log::Error("menu: _weaponsTemplates and _weaponsPrice differ in length");
}

void MenuManagerScript::LocalizeText() {
    LocalizationManager* localization = LocalizationManager::instance;
    if (!localization) {
        // Without the table every label shows the fallback text; the menu still works.
        Log::Error("menu scene has no LocalizationManager ahead of its MenuManagerScript");
    } else {
        // The load takes no file argument, so the name has to be set before it.
        localization->fileName = std::string(LocalizationManager::kDefaultFileName);
        localization->LoadLocalizedText();
    }
    // These paths start below "Level", unlike the SceneRef paths in the header, which include it.
    // Here the lookup is for "Main Menu Section/Interactive Objects/Board Origin 1/TAP TO PLAY".
    SetRoomLabel(std::string(kBoard1) + "/TAP TO PLAY",
                 LocalizationManager::Localize("FlipToStart"));
    SetRoomLabel(std::string(kBoard2) + "/PLAY BUTTON",
                 LocalizationManager::Localize("KillZombies"));
    SetRoomLabel(std::string(kBoard2) + "/VEHICLES BUTTON",
                 LocalizationManager::Localize("VehiclesMenu"));
    SetRoomLabel(std::string(kBoard2) + "/WEAPONS BUTTON",
                 LocalizationManager::Localize("WeaponsMenu"));
    // Canvas paths likewise leave out the leading "Canvas".
    SetUiText("VehicleMenu/Main Menu Bottom/Back Button/Text",
              LocalizationManager::Localize("Back"));
    SetUiText("WeaponMenu/Main Menu Bottom/Back Button/Text",
              LocalizationManager::Localize("Back"));
    // The room's and the panels' other words.
    struct Extra {
        // True looks the path up below "Level" and expects a TextLabel3D there; false looks below
        // "Canvas".
        bool _room;
        const char* _path;
        const char* _key;
    };
    // A further fixed label needs only a row here. The speed, fuel, damage and ammo words appear
    // twice because the upgrade frames and the Stats blocks have separate labels.
    static constexpr Extra kExtras[] = {
        {true, "Main Menu Section/Interactive Objects/Board Origin 3/Play Button/Label", "PlayMap"},
        {true, "Main Menu Section/Interactive Objects/Board Origin 3/Back Button/Label", "Back"},
        {true,
         "Main Menu Section/Interactive Objects/Board Origin 3/Research Window/Research Header",
         "Research"},
        {false, "VehicleMenu/Main Menu Bottom/Frame Car Speed/Label", "Speed"},
        {false, "VehicleMenu/Main Menu Bottom/Frame Car Fuel/Label", "Fuel"},
        {false, "WeaponMenu/Main Menu Bottom/Frame Weapon Damage/Label", "Damage"},
        {false, "WeaponMenu/Main Menu Bottom/Frame Weapon Ammo/Label", "Ammo"},
        {false, "VehicleMenu/Main Menu Bottom/Stats/Row 1/Label", "Speed"},
        {false, "VehicleMenu/Main Menu Bottom/Stats/Row 2/Label", "Fuel"},
        {false, "WeaponMenu/Main Menu Bottom/Stats/Row 1/Label", "Damage"},
        {false, "WeaponMenu/Main Menu Bottom/Stats/Row 2/Label", "Ammo"},
        {false, "Settings Button/Text", "Settings"},
        {false, "Quit Button/Text", "Quit"},
        {false, "Quit Window/Panel/Question", "QuitQuestion"},
        {false, "Quit Window/Panel/Cancel Button/Text", "Cancel"},
        {false, "Quit Window/Panel/Quit Button/Text", "Quit"},
    };
    for (const Extra& extra : kExtras) {
        if (extra._room)
            SetRoomLabel(extra._path, LocalizationManager::Localize(extra._key));
        else
            SetUiText(extra._path, LocalizationManager::Localize(extra._key));
    }
}

void MenuManagerScript::StartSettings() {
    // Comes before the two display refreshes, so on a first run they show the values it leaves in
    // the store.
    ProgressKeys::RunFirstTimeInitialization(Progress());
    StartBackgroundMusic();
    RefreshMoneyDisplay();
    RefreshSparesDisplay();
    // The model on show in the garage turns slowly on its stand, for as long as the room lives.
    if (Object* stand = _carStand.Get())
        GetEngine()
            .Tweens()
            .Turn(*stand, {0, 1, 0}, 360, kStandTurnSeconds)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental);
    // Both panels start invisible, whether or not they start active.
    for (Object* root : {_vehicleMenu.Get(), _weaponMenu.Get()}) {
        if (!root)
            continue;
        std::vector<Graphic*> graphics;
        // The `true` takes in inactive children as well. FadeInPanel gathers without it, so a
        // Stats block hidden at that moment stays at alpha 0 until ShowStats fades it in.
        root->GetComponentsInChildren(graphics, true);
        for (Graphic* graphic : graphics)
            UiTweens::Fade(*graphic, 0, 0);
    }
}

void MenuManagerScript::StartBackgroundMusic() {
    Object* music = GetObject().Find("BG Music");
    SoundSource* source = music ? music->GetComponent<SoundSource>() : nullptr;
    // An empty track list has to stop here, since the pick below would index into it.
    if (!source || _musics.empty())
        return;
    // The pick relies on Range leaving out its upper bound: with three tracks the valid indices
    // are 0, 1 and 2.
    source->_clip = _musics[size_t(GetEngine().GetRandom().Range(0, int(_musics.size())))];
    source->Play();
    source->FadeVolume(0.2f, 2);
}

// Fetched at each call instead of being cached. `_ownStore` is a member so that a fallback store,
// once made, lasts as long as the menu and keeps its values between calls.
ProgressStore& MenuManagerScript::Progress() {
    return ProgressStore::OfEngine(GetEngine(), _ownStore, "the menu");
}

// Shows what the store holds now, so callers change the store first, as BuySelectVehicle does with
// its purchase.
void MenuManagerScript::RefreshMoneyDisplay() {
    if (Text* text = _moneyDisplay.Get())
        text->SetText(FormatN0(Progress().Read(ProgressKeys::kMoney)));
}

void MenuManagerScript::RefreshSparesDisplay() {
    if (Text* text = _sparesDisplay.Get())
        text->SetText(FormatN0(Progress().Read(ProgressKeys::kSpares)));
}

// --- Small helpers -----------------------------------------------------------------------

void MenuManagerScript::PlayClip(int index) {
    SoundSource* source = _audioSource.Get();
    // An index without a clip is silent. With five clips loaded, 0 to 4 play while kClipRefusal
    // (5) and kClipUpgrade (6) do nothing. The negative test comes before the cast, which would
    // turn -1 into a huge number.
    if (source && index >= 0 && size_t(index) < _clips.size())
        source->PlayOneShot(_clips[size_t(index)]);
}

// Null means either that the root is missing or that nothing lies at the path; callers cannot tell
// which.
Object* MenuManagerScript::Room(std::string_view path) const {
    const Object* level = _levelObject.Get();
    return level ? level->Find(path) : nullptr;
}

Object* MenuManagerScript::Ui(std::string_view path) const {
    const Object* canvas = _canvasObject.Get();
    return canvas ? canvas->Find(path) : nullptr;
}

// Room labels are TextLabel3D components, while the canvas uses Text, so the two setters cannot be
// swapped. An object without the label component is skipped silently.
void MenuManagerScript::SetRoomLabel(std::string_view path, std::string text) {
    if (auto* label = RoomComponent<TextLabel3D>(path))
        label->SetText(std::move(text));
}

void MenuManagerScript::SetUiText(std::string_view path, std::string text) {
    SetTextIn(Ui(path), std::move(text));
}

void MenuManagerScript::SetCameraPriority(VirtualCamera* camera, int priority) {
    // Callers pass a SceneRef's result straight in, as ExitVehicleSelectorMenu does through
    // BeginLeavingToSelector, so a camera the scene lacks arrives as null and is ignored.
    if (camera)
        camera->SetPriority(priority);
}

}  // namespace hh
