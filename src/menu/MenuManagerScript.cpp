#include "menu/MenuManagerScript.h"

#include "localization/LocalizationManager.h"
#include "localization/NumberFormat.h"
#include "menu/ProgressKeys.h"
#include "platform/store/Store.h"

namespace hh {

void MenuManagerScript::DeclareFields(FieldTable<MenuManagerScript>& table) {
    table.Field("_mapsNames", &MenuManagerScript::_mapsNames)
        .Field("_mapsPrices", &MenuManagerScript::_mapsPrices)
        .Field("_musics", &MenuManagerScript::_musics);
}

void MenuManagerScript::Awake() {
    GetEngine().GetTime().SetTargetFrameRate(kTargetFrameRate);
    VariablesInitialization();
    LocalizeText();
    StartSettings();
}

void MenuManagerScript::VariablesInitialization() {
    World& world = GetWorld();
    _levelObject = world.Find("Level");
    _canvasObject = world.Find("Canvas");
    if (!_levelObject)
        Log::Error("menu scene has no top-level object 'Level'");
    if (!_canvasObject)
        Log::Error("menu scene has no top-level object 'Canvas'");
    _currentMenu = Menus::Main;
}

void MenuManagerScript::LocalizeText() {
    LocalizationManager* localization = LocalizationManager::instance;
    if (!localization) {
        // Without the table every label shows the fallback text; the menu still works.
        Log::Error("menu scene has no LocalizationManager ahead of its MenuManagerScript");
    } else {
        localization->fileName = std::string(LocalizationManager::kDefaultFileName);
        localization->LoadLocalizedText();
    }
    const char* board1 = "Main Menu Section/Interactive Objects/Board Origin 1/TAP TO PLAY";
    const char* play = "Main Menu Section/Interactive Objects/Board Origin 2/PLAY BUTTON";
    const char* vehicles = "Main Menu Section/Interactive Objects/Board Origin 2/VEHICLES BUTTON";
    const char* weapons = "Main Menu Section/Interactive Objects/Board Origin 2/WEAPONS BUTTON";
    _labelTexts = {
        {board1, false, "FlipToStart", {}},
        {play, false, "KillZombies", {}},
        {vehicles, false, "VehiclesMenu", {}},
        {weapons, false, "WeaponsMenu", {}},
        {"VehicleMenu/Main Menu Bottom/Back Button/Text", true, "Back", {}},
        {"WeaponMenu/Main Menu Bottom/Back Button/Text", true, "Back", {}},
    };
    for (LabelText& label : _labelTexts)
        label._text = LocalizationManager::Localize(label._key);
}

void MenuManagerScript::StartSettings() {
    if (ProgressStore* store = GetEngine().Server<ProgressStore>())
        ProgressKeys::RunFirstTimeInitialization(*store);
    else
        Log::Error("the menu has no progress store: money and spares read as 0");
    StartBackgroundMusic();
    RefreshMoneyDisplay();
    RefreshSparesDisplay();
}

void MenuManagerScript::StartBackgroundMusic() {
    Object* music = GetObject().Find("BG Music");
    SoundSource* source = music ? music->GetComponent<SoundSource>() : nullptr;
    if (!source || _musics.empty())
        return;
    source->_clip = _musics[size_t(GetEngine().GetRandom().Range(0, int(_musics.size())))];
    source->Play();
    source->FadeVolume(0.2f, 2);
}

void MenuManagerScript::RefreshMoneyDisplay() {
    ProgressStore* store = GetEngine().Server<ProgressStore>();
    _moneyText = FormatN0(store ? store->Read(ProgressKeys::kMoney) : 0);
}

void MenuManagerScript::RefreshSparesDisplay() {
    ProgressStore* store = GetEngine().Server<ProgressStore>();
    _sparesText = FormatN0(store ? store->Read(ProgressKeys::kSpares) : 0);
}

}  // namespace hh
