#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/ads/Ads.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace hh {

class GameManagerScript;

// The player's death and the continue bought by watching a rewarded advert, a part of
// GameManagerScript. The game goes on for a second, then freezes behind the death panel, which
// offers one continue a game for a few seconds; a finished advert revives the player. After the
// offer, or at a later death (the game then runs on behind the panel), the panel sums up the
// game beside its exits, Replay and To Menu.
class DeathAndContinue {
public:
    explicit DeathAndContinue(GameManagerScript& game) : _game(game) {}
    DeathAndContinue(const DeathAndContinue&) = delete;
    DeathAndContinue& operator=(const DeathAndContinue&) = delete;

    // The player died: starts the death panel, once per death.
    void EndGame();
    Routine DeathProcedure();
    void ShowAds();
    void HandleShowResult(AdResult result);
    static constexpr const char* kRewardedPlacement = "rewardedVideo";
    static constexpr float kOfferSeconds = 3.5f;
    // What the death panel shows, for the run report: whether it is up, its offer, its exits.
    nlohmann::json PanelReport() const;

private:
    friend class GameManagerScript;  // declares the references below in its field table
    void BeginOffer();
    // The game's rounds, kills and money on the death panel, beside its exits.
    void ShowDeathSummary();
    void ShowDeathExits();
    void HideDeathExits();
    void HideOffer(bool fade);
    void GrowAdsPanel();
    void OnRevived();

    GameManagerScript& _game;
    SceneRef<> _adsPanel{"Canvas/Ads Panel"};
    SceneRef<Image> _adsTimer{"Canvas/Ads Panel/Timer"};
    SceneRef<Text> _deadText{"Canvas/Ads Panel/Header/EndGame Text"};
    SceneRef<Text> _offerText{"Canvas/Ads Panel/Header/Ads Text"};
    SceneRef<Button> _watchButton{"Canvas/Ads Panel/Watch Button"};
    SceneRef<Text> _watchText{"Canvas/Ads Panel/Watch Button/Text"};
    SceneRef<> _summary{"Canvas/Ads Panel/Summary"};
    SceneRef<Text> _summaryRounds{"Canvas/Ads Panel/Summary/Rounds/Value"};
    SceneRef<Text> _summaryKills{"Canvas/Ads Panel/Summary/Kills/Value"};
    SceneRef<Text> _summaryMoney{"Canvas/Ads Panel/Summary/Money/Value"};
    SceneRef<> _replayButton{"Canvas/Ads Panel/Replay Button"};
    SceneRef<Text> _replayText{"Canvas/Ads Panel/Replay Button/Text"};
    SceneRef<> _toMenuButton{"Canvas/Ads Panel/To Menu Button"};
    SceneRef<Text> _toMenuText{"Canvas/Ads Panel/To Menu Button/Text"};
    RoutineHandle _deathRoutine;
    bool _isAlreadyDying = false;   // the game's one offer has been made
    bool _deathInProgress = false;  // from EndGame until a revive: one death procedure a death
};

}  // namespace hh
