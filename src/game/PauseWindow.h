#pragma once

#include "game/GameState.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace hh {

class GameManagerScript;

// Pause, a part of GameManagerScript: the pause button freezes the game behind the pause
// window, which names the money running away would give up; Resume (or the button's key) lets
// it go on where it was. A window that loses the focus pauses a game in play, as a phone game
// does when the phone rings.
class PauseWindow {
public:
    explicit PauseWindow(GameManagerScript& game) : _game(game) {}
    PauseWindow(const PauseWindow&) = delete;
    PauseWindow& operator=(const PauseWindow&) = delete;

    void SwitchPause();
    // Once a frame: pauses when the window lost the focus while the pause button is shown.
    void PauseOnFocusLoss();

private:
    friend class GameManagerScript;  // declares the references below in its field table
    GameManagerScript& _game;
    SceneRef<> _pauseSection{"Canvas/Pause Section"};
    SceneRef<> _pauseButton{"Canvas/Pause Section/Pause Button"};
    SceneRef<> _pauseWindow{"Canvas/Pause Section/Pause Window"};
    SceneRef<Text> _forfeitAmount{"Canvas/Pause Section/Pause Window/Forfeit/Amount"};
    SceneRef<> _pauseSettings{"Canvas/Pause Section/Settings Panel"};
    GameState _stateBeforePause = GameState::Fighting;
};

}  // namespace hh
