/*
 * Switches the game between running and frozen behind the pause window, taking the pause button's
 * own active flag as the sign of which way to go.
 */
#include "game/PauseWindow.h"

#include "game/GameManagerScript.h"
#include "localization/NumberFormat.h"
#include "platform/input/Input.h"

namespace hh {

void PauseWindow::PauseOnFocusLoss() {
    const InputSystem* input = _game.GetEngine().Server<InputSystem>();
    if (input && input->FocusLost()) {
        const Object* pauseButton = _pauseButton.Get();
        // `SwitchPause` is a toggle, so a lost focus must not reach it while the button is hidden,
        // or it would resume a paused game.
        if (pauseButton && pauseButton->ActiveInHierarchy())
            SwitchPause();
    }
}

void PauseWindow::SwitchPause() {
    Object* pauseButton = _pauseButton.Get();
    Object* window = _pauseWindow.Get();
    if (!pauseButton || !window)
        return;
    Time& time = _game.GetEngine().GetTime();
    if (pauseButton->ActiveSelf()) {
        time.SetTimeScale(0);
        pauseButton->SetActive(false);
        window->SetActive(true);
        // What Run Away would leave behind: this game's money, banked only at a tally.
        if (Text* amount = _forfeitAmount.Get())
            amount->SetText(FormatN0(_game.GameMoney()));
        _game.IsolatePanel(_pauseSection.Get());
        _stateBeforePause = _game.State();
        _game.SetState(GameState::Paused);
    } else {
        time.SetTimeScale(1);
        pauseButton->SetActive(true);
        window->SetActive(false);
        if (Object* settings = _pauseSettings.Get())
            settings->SetActive(false);
        _game.RestoreCanvas();
        // The earlier state returns only if it is still `Paused`; one set during the pause is
        // kept.
        if (_game.State() == GameState::Paused)
            _game.SetState(_stateBeforePause);
    }
}

}  // namespace hh
