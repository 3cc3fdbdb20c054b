#include <algorithm>

#include "app/autoplay/AutoplayBot.h"

namespace hh {

namespace {

// How long a person lets the room settle after a tap: a board flip, a panel fading in or out,
// a page turning.
constexpr double kFlipSeconds = 2.4;
constexpr double kPanelSeconds = 2.4;
constexpr double kPageSeconds = 0.45;
// A step that has not moved on in this long is given up: the bot heads for the maps.
constexpr double kStepPatience = 25;
constexpr int kMaxUpgradeTaps = 10;

}  // namespace

bool AutoplayBot::TapRoom(MenuSight::Target target, double wait) {
    const MenuSight::Shown& shown = _menu.Room(target);
    if (!shown._shown || !_hands.Tap(shown._centre))
        return false;
    ++_decisions;
    _menuWaitUntil = Now() + wait;
    return true;
}

bool AutoplayBot::TapCanvas(std::string_view name, std::string_view parent, double wait) {
    const UiSystem::ButtonView* button = _sight.Button(name, parent);
    if (!button || !_hands.Tap((button->_min + button->_max) * 0.5f))
        return false;
    ++_decisions;
    _menuWaitUntil = Now() + wait;
    return true;
}

void AutoplayBot::EnterMenu() {
    _menuStep = MenuStep::Start;
    _menuWaitUntil = Now() + 1;
    _menuStepSince = Now();
}

void AutoplayBot::GoTo(MenuStep step) {
    _menuStep = step;
    _menuStepSince = Now();
    _scanned = 0;
    _upgradeTaps = 0;
}

void AutoplayBot::AnswerMenu() {
    _state = State::Menu;
    _menu.Look(_engine);
    const double now = Now();
    if (!_menu.InMenu() || now < _menuWaitUntil)
        return;
    if (now - _menuStepSince > kStepPatience && _menuStep != MenuStep::Recover) {
        GoTo(MenuStep::Recover);
        ++_decisions;
    }
    using T = MenuSight::Target;
    switch (_menuStep) {
        case MenuStep::Start:
            // Any tap flips the first board.
            if (TapRoom(T::kTapToPlay, kFlipSeconds) || _menu.Room(T::kPlayEntry)._shown)
                GoTo(MenuStep::OpenMaps);
            return;
        case MenuStep::OpenMaps:
            if (TapRoom(T::kPlayEntry, kFlipSeconds)) {
                GoTo(MenuStep::ScanMaps);
                _mapAt = 0;
            }
            return;
        case MenuStep::ScanMaps:
            ScanMaps();
            return;
        case MenuStep::Research:
            Research();
            return;
        case MenuStep::CloseMaps:
            if (TapRoom(T::kMapBack, kFlipSeconds))
                GoTo(MenuStep::OpenGarage);
            return;
        case MenuStep::OpenGarage:
        case MenuStep::OpenArmoury: {
            _inGarage = _menuStep == MenuStep::OpenGarage;
            if (TapRoom(_inGarage ? T::kVehiclesEntry : T::kWeaponsEntry, kPanelSeconds))
                GoTo(MenuStep::ScanShop);
            return;
        }
        case MenuStep::ScanShop:
            ScanShop();
            return;
        case MenuStep::Buy:
            Buy();
            return;
        case MenuStep::Upgrade:
            // Spares go on the page it stands on: the chosen vehicle, or what it just bought.
            if (_upgradeTaps < kMaxUpgradeTaps &&
                TapCanvas("Upgrade Button", Panel(), kPageSeconds)) {
                ++_upgradeTaps;
                return;
            }
            GoTo(MenuStep::CloseShop);
            return;
        case MenuStep::CloseShop:
            if (TapCanvas("Back Button", Panel(), kPanelSeconds))
                GoTo(_inGarage ? MenuStep::OpenArmoury : MenuStep::PlayMaps);
            return;
        case MenuStep::PlayMaps:
            if (TapRoom(T::kPlayEntry, kFlipSeconds)) {
                GoTo(MenuStep::GoToMap);
                _mapAt = 0;
            }
            return;
        case MenuStep::GoToMap:
            GoToBestMap();
            return;
        case MenuStep::Recover:
            // Back out of whatever shows, then play.
            if (TapCanvas("Back Button", "VehicleMenu", kPanelSeconds) ||
                TapCanvas("Back Button", "WeaponMenu", kPanelSeconds) ||
                TapRoom(T::kMapBack, kFlipSeconds) || TapRoom(T::kTapToPlay, kFlipSeconds))
                return;
            if (_menu.Room(T::kPlayEntry)._shown)
                GoTo(MenuStep::PlayMaps);
            return;
        case MenuStep::Left:
            return;
    }
}

void AutoplayBot::ScanMaps() {
    using T = MenuSight::Target;
    if (!_menu.Room(T::kMapRight)._shown)
        return;
    // Round the board once: the name coming back to the first one's means every map is seen.
    if (_scanned == 0) {
        _firstPage = _menu._mapName;
    } else if (_menu._mapName == _firstPage || _scanned >= kMaxPages) {
        _mapCount = _scanned;
        GoTo(MenuStep::Research);
        return;
    }
    const int page = _scanned;
    _mapResearched[size_t(page)] = _menu.Room(T::kMapPlay)._shown;
    _mapPrice[size_t(page)] = _menu.Room(T::kResearch)._shown ? _menu._researchPrice : 0;
    if (TapRoom(T::kMapRight, kPageSeconds)) {
        ++_scanned;
        _mapAt = (_mapAt + 1) % kMaxPages;
    }
}

bool AutoplayBot::StepToPage(int& at, int count, int page, bool room) {
    if (count <= 0 || at % count == page)
        return true;
    const bool tapped = room ? TapRoom(MenuSight::kMapRight, kPageSeconds)
                             : TapCanvas("Right Arrow", Panel(), kPageSeconds);
    if (tapped)
        at = (at + 1) % count;
    return false;
}

void AutoplayBot::Research() {
    // The next map, the first not yet researched, when the money is there.
    int next = -1;
    for (int m = 0; m < _mapCount && next < 0; ++m)
        if (!_mapResearched[size_t(m)])
            next = m;
    if (next < 0 || _menu._money < _mapPrice[size_t(next)]) {
        GoTo(MenuStep::CloseMaps);
        return;
    }
    _mapAt %= std::max(1, _mapCount);
    if (!StepToPage(_mapAt, _mapCount, next, true))
        return;
    if (TapRoom(MenuSight::kResearch, kPageSeconds)) {
        _mapResearched[size_t(next)] = true;
        GoTo(MenuStep::CloseMaps);
    }
}

void AutoplayBot::GoToBestMap() {
    int best = 0;
    for (int m = 0; m < _mapCount; ++m)
        if (_mapResearched[size_t(m)])
            best = m;
    if (!StepToPage(_mapAt, _mapCount, best, true))
        return;
    if (TapRoom(MenuSight::kMapPlay, kFlipSeconds))
        GoTo(MenuStep::Left);
}

void AutoplayBot::ScanShop() {
    if (!_sight.Button("Right Arrow", Panel()))
        return;
    if (_scanned == 0) {
        _firstPage = _menu._pageName;
    } else if (_menu._pageName == _firstPage || _scanned >= kMaxPages) {
        _shopCount = _scanned;
        _shopAt = 0;
        GoTo(MenuStep::Buy);
        return;
    }
    Page& page = _shop[size_t(_scanned)];
    page._owned = !_menu._priceShown;
    page._price = _menu._price;
    // The menu lets a price be paid only when the money is there.
    page._affordable = !page._owned && _sight.Button("Buy Button", Panel());
    if (TapCanvas("Right Arrow", Panel(), kPageSeconds))
        ++_scanned;
}

void AutoplayBot::Buy() {
    int cheapest = -1;
    for (int p = 0; p < _shopCount; ++p) {
        const Page& page = _shop[size_t(p)];
        if (page._affordable && (cheapest < 0 || page._price < _shop[size_t(cheapest)]._price))
            cheapest = p;
    }
    if (cheapest < 0) {
        GoTo(MenuStep::Upgrade);
        return;
    }
    if (!StepToPage(_shopAt, _shopCount, cheapest, false))
        return;
    // Buying a vehicle or a melee weapon also chooses it: the newest is the best owned.
    if (TapCanvas("Buy Button", Panel(), kPageSeconds))
        GoTo(MenuStep::Upgrade);
}

}  // namespace hh
