#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/autoplay/BotHands.h"
#include "app/autoplay/BotPath.h"
#include "app/autoplay/BotSight.h"
#include "app/autoplay/MenuSight.h"
#include "platform/core/Random.h"

namespace hh {

class Engine;
class InputSystem;
class UiSystem;

// The autoplay bot: plays whole games as a person would, looking at the last frame (BotSight)
// and answering with touches and keys (BotHands) before the next one is polled. It never calls
// a game component, so a recording of its run replays to the same game. Its choices are drawn
// from its own generator, seeded from --seed, and leave the game's generator alone.
class AutoplayBot {
public:
    enum class State : uint8_t { Waiting, Fighting, Driving, Tally, Dead, Menu };

    // `rounds`: tallies to continue through before going back to the menu; 0 for no limit.
    AutoplayBot(Engine& engine, InputSystem& input, UiSystem& ui, uint64_t seed, int rounds);
    ~AutoplayBot();
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    // Looks at the last frame and pushes this frame's input; call before each frame.
    void Think();

    State CurrentState() const { return _state; }
    static const char* StateName(State state);
    uint64_t Taps() const { return _hands.Taps(); }
    uint64_t Decisions() const { return _decisions; }

private:
    // AutoplayMap.cpp: on foot and at the wheel.
    void EnterMap();
    void Fight();
    bool WalkGoal(Vec3& goal);
    bool WantsBonus(Vec3& at) const;
    Vec3 FleePoint(float step);
    Vec3 WanderPoint();
    void Walk();
    void Aim();
    bool WantsVehicle() const;
    void Drive();
    void Steer(const Vec3& to, bool reversing);
    void LeaveVehicle();
    // AutoplayPanels.cpp: the tally, the death panel, the menu.
    bool AnswerPanels();
    bool AnswerTally();
    bool AnswerDeath();
    // AutoplayMenu.cpp: the room's boards, the garage and the armoury.
    enum class MenuStep : uint8_t {
        Start,
        OpenMaps,
        ScanMaps,
        Research,
        CloseMaps,
        OpenGarage,
        OpenArmoury,
        ScanShop,
        Buy,
        Upgrade,
        CloseShop,
        PlayMaps,
        GoToMap,
        Recover,
        Left
    };
    void EnterMenu();
    void AnswerMenu();
    void GoTo(MenuStep step);
    void ScanMaps();
    void Research();
    void GoToBestMap();
    void ScanShop();
    void Buy();
    // Taps the right arrow towards `page` of `count`; true once there.
    bool StepToPage(int& at, int count, int page, bool room);
    bool TapRoom(MenuSight::Target target, double wait);
    bool TapCanvas(std::string_view name, std::string_view parent, double wait);
    std::string_view Panel() const { return _inGarage ? "VehicleMenu" : "WeaponMenu"; }
    void TapButton(const UiSystem::ButtonView& button);
    double Now() const;

    Engine& _engine;
    UiSystem& _ui;
    BotSight _sight;
    MenuSight _menu;
    BotHands _hands;
    Random _random;
    const int _rounds;
    State _state = State::Waiting;
    uint64_t _decisions = 0;
    int _talliesAnswered = 0;
    int _gameTallies = 0;        // in this map game: its rounds count towards banking
    bool _tallyCounted = false;  // this tally has been counted towards the rounds
    double _nextPanelTap = 0;
    double _panelSeenAt = -1;  // when the shown panel's button first became pressable
    // Where this map game began: the bot keeps to the ground around it.
    int _sceneLoadsSeen = -1;
    bool _mapEntered = false;
    Vec3 _home{0, 0, 0};
    BotPath _path;
    // Walking: a point near home redrawn every few seconds keeps the bot on the move; a
    // flight is planned afresh twice a second; a bot pressed into something steps aside.
    Vec3 _wanderTo{0, 0, 0};
    double _nextWander = 0;
    Vec3 _fleeTo{0, 0, 0};
    double _fleeAt = -1;
    bool _walking = false;
    Vec3 _unstick{0, 0, 0};
    double _unstickUntil = 0;
    // The vehicle: when it was last left, when this drive began, and the stuck check.
    double _vehicleFreeAt = 20;
    double _driveStarted = 0;
    bool _charging = false;  // running at a zombie, else driving clear for a run-up
    double _driveModeSince = 0;
    double _nextVehicleTap = 0;  // one press of the drive button a second, not one a frame
    double _stuckCheckAt = 0;
    Vec3 _stuckCheckFrom{0, 0, 0};
    double _reverseUntil = 0;
    int _stuckChecks = 0;

    // The menu: the errand under way, and what it has learnt of the boards and shops this
    // visit (pages counted from where each opened).
    static constexpr int kMaxPages = 16;
    struct Page {
        bool _owned = false;
        bool _affordable = false;
        int64_t _price = 0;
    };
    MenuStep _menuStep = MenuStep::Start;
    double _menuWaitUntil = 0;
    double _menuStepSince = 0;
    int _scanned = 0;
    std::string _firstPage;
    std::array<bool, kMaxPages> _mapResearched{};
    std::array<int64_t, kMaxPages> _mapPrice{};
    int _mapCount = 0;
    int _mapAt = 0;
    bool _inGarage = true;
    std::array<Page, kMaxPages> _shop{};
    int _shopCount = 0;
    int _shopAt = 0;
    int _upgradeTaps = 0;
};

}  // namespace hh
