// The navigation over the boards: taps cast from the camera into the room, the desktop keys
// that stand for them, the selector board's three entries and the map board.
#include "localization/LocalizationManager.h"
#include "localization/NumberFormat.h"
#include "menu/MenuManagerScript.h"
#include "platform/store/Store.h"
#include "progress/ProgressKeys.h"

namespace hh {

namespace {
// In world units; a collider farther than this from the camera cannot be tapped.
constexpr float kTapRayLength = 500;
const Vec3 kAxisX{1, 0, 0};
const Vec3 kAxisZ{0, 0, 1};
}  // namespace

void MenuManagerScript::Update() {
    ShowQuitEntry();
    NavigationStep();
}

void MenuManagerScript::NavigationStep() {
    if (!_isAllowToClick)
        return;
    const InputSystem* input = GetEngine().Server<InputSystem>();
    if (!input)
        return;
    // A window on the canvas (the settings panel, the Quit question) covers the room while it
    // shows: the room takes neither taps nor keys, nor the tap or key that closed it.
    const bool windowWasOpen = _windowWasOpen;
    _windowWasOpen = SettingsOpen() || QuitAsked();
    if (_windowWasOpen || windowWasOpen)
        return;
    if (input->PointerUp()) {
        // A release anywhere flips the first board, except one the canvas took (a press of
        // the settings button or the Quit entry, which share the title board's screen).
        const UiSystem* ui = GetEngine().Server<UiSystem>();
        bool takenByCanvas = false;
        for (const Pointer& pointer : input->Pointers())
            takenByCanvas |= pointer._ended && ui && ui->PointerCapturedByUi(pointer._id);
        const bool overUi = takenByCanvas || (ui && ui->HitTest(input->PointerPosition()));
        if (_currentMenu == Menus::Main && !takenByCanvas) {
            ++_taps;
            FlipFirstBoard();
            return;
        }
        // A release over a canvas button belongs to the button, not to the board behind it.
        if (!overUi && (_currentMenu == Menus::Selector || _currentMenu == Menus::MapSelector)) {
            ++_taps;
            if (CastTap(*input))
                TapRoomObject(_hit._collider->GetObject());
            return;
        }
    }
    HandleDesktopKeys(*input);
}

// Leaves its result in _hit, which is cleared first so that a failed cast keeps nothing from the
// previous tap. True also means that _hit has a collider, which the caller dereferences without a
// check.
bool MenuManagerScript::CastTap(const InputSystem& input) {
    _hit = RaycastHit{};
    // A camera enabled after the menu woke (or swapped since) is picked up at the first tap.
    if (!_camera)
        _camera = Camera::Main(GetEngine());
    const Camera* camera = _camera.Get();
    PhysicsWorld* physics = GetEngine().Server<PhysicsWorld>();
    if (!camera || !physics)
        return false;
    const Ray ray = camera->ScreenPointToRay(input.PointerPosition(), input.ScreenSize());
    return physics->Raycast(ray, kTapRayLength, _hit) && _hit._collider;
}

void MenuManagerScript::HandleDesktopKeys(const InputSystem& input) {
    // The garage and the armoury take their keys through their canvas buttons.
    auto press = [this](const SceneRef<>& entry) {
        Object* target = entry.Get();
        if (target && target->ActiveInHierarchy())
            TapRoomObject(*target);
    };
    switch (_currentMenu) {
        case Menus::Main:
            if (input.KeyPressed("Return"))
                FlipFirstBoard();
            else if (input.KeyPressed("Escape"))
                AskToQuit();
            break;
        case Menus::Selector:
            if (input.KeyPressed("Return"))
                press(_playEntry);
            break;
        case Menus::MapSelector:
            if (input.KeyPressed("Left")) {
                press(_mapLeft);
            } else if (input.KeyPressed("Right")) {
                press(_mapRight);
            } else if (input.KeyPressed("Escape")) {
                press(_mapBack);
            } else if (input.KeyPressed("Return")) {
                const Object* play = _mapPlay.Get();
                const bool playable = play && play->ActiveInHierarchy();
                press(playable ? _mapPlay : _researchHeader);
            }
            break;
        case Menus::Weapons:
        case Menus::Vehicles:
            break;
    }
}

bool MenuManagerScript::SettingsOpen() const {
    const Object* panel = _settingsPanel.Get();
    return panel && panel->ActiveSelf();
}

// Dispatches by state, so an object name means something only on its own board; in the other three
// states the call does nothing.
void MenuManagerScript::TapRoomObject(Object& hit) {
    if (_currentMenu == Menus::Selector)
        TapSelector(hit);
    else if (_currentMenu == Menus::MapSelector)
        TapMapBoard(hit);
}

void MenuManagerScript::FlipFirstBoard() {
    PlayClip(kClipFlip);
    if (Object* board = _board1.Get())
        GetEngine().Tweens().Turn(*board, kAxisX, -340, 2);
    if (Object* board = _board2.Get())
        board->SetActive(true);
    SetCameraPriority(_boardCamera.Get(), 1);
    _currentMenu = Menus::Selector;
}

void MenuManagerScript::TapSelector(Object& hit) {
    // Struck through on top of its authored style, so un-striking gives the bold back.
    if (auto* label = hit.GetComponent<TextLabel3D>())
        label->SetFontStyle(uint8_t(label->FontStyleBits() | kFontStrikethrough));
    const std::string& name = hit.Name();
    if (name == "PLAY BUTTON") {
        PlayClip(kClipButton);
        PlayClip(kClipFlip);
        if (Object* board = _board2.Get()) {
            const Handle<Collider> tapped(hit.GetComponent<Collider>());
            GetEngine()
                .Tweens()
                .Turn(*board, kAxisX, -340, 2)
                .SetId(board->RegistryId())
                .OnComplete([this, tapped] {
                    if (Collider* collider = tapped.Get())
                        UncheckFontStyle(*collider);
                });
        }
        if (Object* board = _board3.Get())
            board->SetActive(true);
        _currentMapID = 0;
        ShowMap(0);
        ShowMapEntries(true);
        _currentMenu = Menus::MapSelector;
    } else if (name == "WEAPONS BUTTON") {
        OpenArmoury();
    } else if (name == "VEHICLES BUTTON") {
        OpenGarage();
    }
}

void MenuManagerScript::OpenArmoury() {
    PlayClip(kClipButton);
    if (Object* section = _weaponSection.Get())
        section->SetActive(true);
    if (Object* cap = _ammoCap.Get()) {
        GetEngine().Tweens().Kill(*cap, true);
        GetEngine().Tweens().Turn(*cap, kAxisX, -170, 2).SetId(cap->RegistryId());
    }
    SetCameraPriority(_armouryCamera.Get(), 1);
    if (Object* panel = _weaponMenu.Get())
        FadeInPanel(*panel);
    CheckWeaponPage(
        ProgressKeys::ReadId(Progress(), ProgressKeys::kUsedWeaponID, _weaponsTemplates.size()));
    _currentMenu = Menus::Weapons;
}

void MenuManagerScript::OpenGarage() {
    PlayClip(kClipButton);
    if (Object* section = _carSection.Get())
        section->SetActive(true);
    SetCameraPriority(_garageCamera.Get(), 1);
    if (Object* panel = _vehicleMenu.Get())
        FadeInPanel(*panel);
    CheckVehiclePage(
        ProgressKeys::ReadId(Progress(), ProgressKeys::kUsedCarID, _vehicleTemplates.size()));
    _currentMenu = Menus::Vehicles;
}

void MenuManagerScript::TapMapBoard(Object& hit) {
    const std::string& name = hit.Name();
    if (name == "Play Button") {
        if (_currentMapID < 0 || size_t(_currentMapID) >= _mapsNames.size())
            return;
        if (TextLabel3D* label = _mapName.Get())
            label->SetText(LocalizationManager::Localize("Loading"));
        GetEngine().LoadScene(_mapsNames[size_t(_currentMapID)]);
    } else if (name == "Back Button") {
        // Taps wait for the flip back; set first, since a missing board calls back at once.
        _isAllowToClick = false;
        _currentMenu = Menus::Selector;
        PlayClip(kClipButton);
        TweenService& tweens = GetEngine().Tweens();
        tweens.Turn(hit, kAxisZ, 360, 1);
        if (Object* board = _board2.Get()) {
            // A flip away still running lands first, so the flip back starts from its end.
            tweens.Kill(*board, true);
            tweens.Turn(*board, kAxisX, 340, 1).SetEase(Ease::Linear).OnComplete([this] {
                DeactivateMapSelector();
            });
        } else {
            DeactivateMapSelector();
        }
    } else if (name == "Left Arrow" || name == "Right Arrow") {
        BrowseMaps(name == "Left Arrow" ? -1 : 1);
    } else if (name == "Research Header") {
        ResearchCurrentMap();
    }
}

void MenuManagerScript::BrowseMaps(int step) {
    PlayClip(kClipButton);
    const int32_t count = int32_t(_mapsSprites.size());
    if (count == 0)
        return;
    _currentMapID += step;
    if (_currentMapID < 0)
        _currentMapID = count - 1;
    if (_currentMapID >= count)
        _currentMapID = 0;
    ShowMap(_currentMapID);
    ShowMapEntries(ProgressKeys::ReadFlag(Progress(), ProgressKeys::MapResearched(_currentMapID)));
}

void MenuManagerScript::ShowMap(int32_t mapId) {
    if (mapId < 0)
        return;
    if (size_t(mapId) < _mapsSprites.size())
        ShowOnStand(_mapSprite.Get(), _mapsSprites[size_t(mapId)]);
    if (size_t(mapId) < _mapsNames.size())
        if (TextLabel3D* label = _mapName.Get())
            label->SetText(LocalizationManager::Localize(_mapsNames[size_t(mapId)]));
}

void MenuManagerScript::ShowMapEntries(bool researched) {
    if (Object* play = _mapPlay.Get())
        play->SetActive(researched);
    if (Object* window = _researchWindow.Get())
        window->SetActive(!researched);
    if (!researched && size_t(_currentMapID) < _mapsPrices.size())
        if (TextLabel3D* label = _researchPrice.Get())
            label->SetText(FormatN0(_mapsPrices[size_t(_currentMapID)]));
}

void MenuManagerScript::ResearchCurrentMap() {
    if (_currentMapID < 0 || size_t(_currentMapID) >= _mapsPrices.size())
        return;
    const int32_t price = _mapsPrices[size_t(_currentMapID)];
    ProgressStore& store = Progress();
    const std::string flag = ProgressKeys::MapResearched(_currentMapID);
    // The window's promise is checked again: a second press in the same frame finds the map
    // researched already and spends nothing.
    if (ProgressKeys::ReadFlag(store, flag)) {
        ShowMapEntries(true);
        return;
    }
    if (!ProgressKeys::Purchase(store, flag, price)) {
        FlashMoneyRefused();
        return;
    }
    PlayClip(kClipSpend);
    RefreshMoneyDisplay();
    PlayPopup(PopupForm::Research, price);
    ShowMapEntries(true);
}

}  // namespace hh
