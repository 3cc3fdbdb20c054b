#include "app/autoplay/AutoplayBot.h"

namespace hh {

namespace {
// A person reads a panel before tapping it; it also keeps one tap from landing on the next.
constexpr double kReadSeconds = 0.6;
constexpr double kRetrySeconds = 3;
}  // namespace

bool AutoplayBot::AnswerPanels() {
    if (_sight.Button("Continue Button", "RoundEnd", false)) {
        _state = State::Tally;
        _hands.LetGo();
        AnswerTally();
        return true;
    }
    if (_sight.Button("Watch Button", "Ads", false) ||
        _sight.Button("Replay Button", "Ads", false) ||
        _sight.Button("To Menu Button", "Ads", false)) {
        _state = State::Dead;
        _hands.LetGo();
        AnswerDeath();
        return true;
    }
    return false;
}

bool AutoplayBot::AnswerTally() {
    // The buttons become pressable once the count-up has finished.
    const UiSystem::ButtonView* next = _sight.Button("Continue Button", "RoundEnd");
    const UiSystem::ButtonView* menu = _sight.Button("To Menu Button", "RoundEnd");
    if (!next && !menu)
        return false;
    const double now = Now();
    if (_panelSeenAt < 0) {
        _panelSeenAt = now;
        _nextPanelTap = now + kReadSeconds;
    }
    if (now < _nextPanelTap)
        return false;
    if (!_tallyCounted) {
        _tallyCounted = true;
        ++_talliesAnswered;
        ++_gameTallies;
    }
    const bool roundsDone = _rounds > 0 && _gameTallies >= _rounds;
    const UiSystem::ButtonView* choice = roundsDone && menu ? menu : next;
    if (!choice)
        return false;
    TapButton(*choice);
    // A tap that did not take (the panel still shows) is tried again a little later.
    _nextPanelTap = now + kRetrySeconds;
    return true;
}

bool AutoplayBot::AnswerDeath() {
    const double now = Now();
    if (now < _nextPanelTap)
        return false;
    const bool roundsDone = _rounds > 0 && _gameTallies >= _rounds;
    const UiSystem::ButtonView* choice = _sight.Button("Watch Button", "Ads");
    if (!choice && roundsDone)
        choice = _sight.Button("To Menu Button", "Ads");
    if (!choice)
        choice = _sight.Button("Replay Button", "Ads");
    if (!choice)
        choice = _sight.Button("To Menu Button", "Ads");
    if (!choice)
        return false;
    TapButton(*choice);
    _nextPanelTap = now + kRetrySeconds;
    return true;
}

}  // namespace hh
