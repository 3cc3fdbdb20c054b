#pragma once

#include <array>
#include <cstdint>

#include "game/TallyCounter.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"
#include "round/Hit.h"

namespace hh {

class GameManagerScript;

// The kills of a map game and the round-end tally that counts them, a part of
// GameManagerScript: the tally freezes the game, unfolds its panel, counts up the kills by
// weapons and by car since the last tally, shows the payout, and banks it on To Menu.
class RoundTally {
public:
    explicit RoundTally(GameManagerScript& game) : _game(game) {}
    RoundTally(const RoundTally&) = delete;
    RoundTally& operator=(const RoundTally&) = delete;

    int _killedZombiesByWeaponsCount = 0;
    int _killedZombiesByCarCount = 0;
    // What the last tally showed, where the next one counts up from.
    int _previousKilledByWeaponsCount = 0;
    int _previousKilledByCarCount = 0;
    // Kills of this game by what dealt the killing hit, indexed by HitCause.
    std::array<int, kHitCauseCount> _killsBy{};

    void AddKill(bool isKilledByCar);
    int KillsBy(HitCause cause) const { return _killsBy[size_t(cause)]; }
    // Money every kill of the game pays when it is banked.
    static constexpr int kMoneyPerKill = 5;
    // What this game's kills would pay now: what a tally banks, and what leaving without one
    // gives up.
    int64_t GameMoney() const {
        return kMoneyPerKill * (int64_t(_killedZombiesByWeaponsCount) + _killedZombiesByCarCount);
    }

    void EndOfRound();
    Routine WaitForEndOfRound();
    void GrabCash();
    // The next round begins: the panel folds away, the vehicle drives on.
    void CollapseRoundEndPanel();
    void ResumeVehicle();

private:
    friend class GameManagerScript;  // declares the references below in its field table
    void PauseVehicle();
    Routine UnfoldRoundEndPanel();
    void ShowPayout();
    void ShowTallyButton(Object* button, Text* label);

    GameManagerScript& _game;
    TallyCounter _counter{_game};
    SceneRef<> _roundEndPanel{"Canvas/RoundEnd Panel"};
    SceneRef<Image> _roundEndHeader{"Canvas/RoundEnd Panel/RoundEnd Header"};
    SceneRef<Text> _roundEndTitle{"Canvas/RoundEnd Panel/RoundEnd Header/Text"};
    SceneRef<> _killInfo{"Canvas/RoundEnd Panel/Kill Info"};
    SceneRef<Text> _gunshotKills{"Canvas/RoundEnd Panel/Kill Info/Gunshot Kills"};
    SceneRef<> _gunshotIcon{"Canvas/RoundEnd Panel/Kill Info/Gunshot Icon"};
    SceneRef<Text> _carKills{"Canvas/RoundEnd Panel/Kill Info/Car Kills"};
    SceneRef<> _jeepIcon{"Canvas/RoundEnd Panel/Kill Info/Jeep Icon"};
    SceneRef<RectTransform> _moneyPanel{"Canvas/RoundEnd Panel/Money Mask/Money Panel"};
    SceneRef<Text> _moneyAmount{"Canvas/RoundEnd Panel/Money Mask/Money Panel/Text Mask/Text"};
    SceneRef<RectTransform> _sparesPanel{"Canvas/RoundEnd Panel/Spares Mask/Spares Panel"};
    SceneRef<Text> _sparesAmount{"Canvas/RoundEnd Panel/Spares Mask/Spares Panel/Text Mask/Text"};
    SceneRef<> _continueButton{"Canvas/RoundEnd Panel/Continue Button"};
    SceneRef<Text> _continueText{"Canvas/RoundEnd Panel/Continue Button/Text"};
    SceneRef<> _grabCashButton{"Canvas/RoundEnd Panel/To Menu Button"};
    SceneRef<Text> _grabCashText{"Canvas/RoundEnd Panel/To Menu Button/Text"};
    bool _cashGrabbed = false;
};

}  // namespace hh
