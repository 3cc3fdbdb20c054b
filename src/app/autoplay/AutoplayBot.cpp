/*
 * Runs the bot's choice of what to do each frame. Think refreshes what the bot sees, then hands
 * the frame to the first case that fits: menu, panel, fallen, driving or fighting. The constructor
 * registers a report callback that captures this, and the destructor removes it so that it cannot
 * outlive the bot.
 */
#include "app/autoplay/AutoplayBot.h"

#include <nlohmann/json.hpp>

#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

namespace hh {

AutoplayBot::AutoplayBot(Engine& engine, InputSystem& input, UiSystem& ui, uint64_t seed,
                         int rounds)
    : _engine(engine),
      _ui(ui),
      _hands(input),
      _random(seed ^ 0x9e3779b97f4a7c15ull),
      _rounds(rounds) {
    _engine.Report().AddProvider(this, "bot", [this] {
        return nlohmann::json{{"state", StateName(_state)},
                              {"taps", _hands.Taps()},
                              {"decisions", _decisions},
                              {"roundsLimit", _rounds},
                              {"talliesAnswered", _talliesAnswered}};
    });
}

AutoplayBot::~AutoplayBot() {
    _engine.Report().RemoveProviders(this);
}

const char* AutoplayBot::StateName(State state) {
    switch (state) {
        case State::Waiting:
            return "waiting";
        case State::Fighting:
            return "fighting";
        case State::Driving:
            return "driving";
        case State::Tally:
            return "tally";
        case State::Dead:
            return "dead";
        case State::Menu:
            return "menu";
    }
    return "waiting";
}

double AutoplayBot::Now() const {
    // Real seconds: the tally and the death panel may freeze game time.
    return _engine.GetTime().RealTime();
}

void AutoplayBot::Think() {
    _hands.BeginFrame();
    // The seen count starts at -1, so the first Think also resets the per-scene state for any
    // count from zero up.
    if (_engine.SceneLoadCount() != _sceneLoadsSeen) {
        _sceneLoadsSeen = _engine.SceneLoadCount();
        _path.SceneLoaded();
        _sight.SceneLoaded();
        _mapEntered = false;
        _panelSeenAt = -1;
        EnterMenu();
    }
    _sight.Look(_engine, _ui);
    _path.Look(_engine.GetWorld());
    if (!_sight.InMap()) {
        _hands.LetGo();
        AnswerMenu();
        return;
    }
    // EnterMap takes the player's position as home, so it must follow the sight's Look, and it
    // runs once per scene load.
    if (!_mapEntered) {
        _mapEntered = true;
        EnterMap();
    }
    // Panels come before the health test, or the death panel would never be answered.
    if (AnswerPanels())
        return;
    // Fallen, and no panel yet: nothing to press until it comes.
    if (_sight._health <= 0) {
        _state = State::Dead;
        _hands.LetGo();
        return;
    }
    // Reached only when alive with no panel to answer, so the next tally counts as a new one.
    _tallyCounted = false;
    _panelSeenAt = -1;
    if (_sight.Driving()) {
        _state = State::Driving;
        Drive();
        return;
    }
    _state = State::Fighting;
    Fight();
}

void AutoplayBot::TapButton(const UiSystem::ButtonView& button) {
    // Corners (100, 40) and (200, 80) give a tap at (150, 60); only a tap that Tap accepts counts
    // as a decision.
    if (_hands.Tap((button._min + button._max) * 0.5f))
        ++_decisions;
}

}  // namespace hh
