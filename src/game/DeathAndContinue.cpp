/*
 * Carries the game from the player's death to either a revive or the exits. EndGame starts one
 * routine that waits a moment, freezes the game for a timed offer and then brings up the summary
 * and exits. ShowAds and HandleShowResult run beside that routine and can cut it short through
 * OnRevived. A revive clears _deathInProgress but leaves _isAlreadyDying set, which sends a later
 * death down the branch without an offer. The game state, time scale and isolated canvas are
 * shared with the game manager, so a revive has to put back all three.
 */
#include "game/DeathAndContinue.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "game/GameManagerScript.h"
#include "localization/LocalizationManager.h"
#include "localization/NumberFormat.h"
#include "player/PlayerControllerScript.h"

namespace hh {

namespace {
constexpr float kGrowTime = 1.0f;
constexpr float kFadeTime = 0.5f;
constexpr float kExitsDelay = 1.0f;
constexpr float kDyingSeconds = 1.0f;
const Vec2 kAdsPanelOverSize{550, 330};
}  // namespace

void DeathAndContinue::EndGame() {
    // A second killing blow in the same frame, or one landing on the dead, is not a new death.
    if (_deathInProgress)
        return;
    // Set before the routine starts, so a repeated call is turned away even if the routine's first
    // steps run at once.
    _deathInProgress = true;
    _deathRoutine = _game.StartRoutine(DeathProcedure());
}

Routine DeathAndContinue::DeathProcedure() {
    // One routine, so stopping it on a revive stops every step still to come.
    if (!_isAlreadyDying) {
        _isAlreadyDying = true;
        _game.SetState(GameManagerScript::GameState::Dying);
        co_await WaitForSeconds{kDyingSeconds};  // the body falls, the zombies go on
        BeginOffer();
        float left = kOfferSeconds;
        do {
            // BeginOffer has set the time scale to 0, so scaled time would stand still and the
            // offer would not end.
            left -= _game.GetEngine().GetTime().UnscaledDeltaTime();
            // With 3.5 seconds on offer, 1.75 left fills half the timer. The last step can take
            // `left` below zero, hence the clamp.
            if (Image* timer = _adsTimer.Get())
                timer->SetFillAmount(std::clamp(left / kOfferSeconds, 0.0f, 1.0f));
            co_await WaitForNextFrame{};
        } while (left > 0);
        GrowAdsPanel();
        HideOffer(true);
    } else {
        // No second offer: the game runs on behind the panel.
        _game.SetState(GameManagerScript::GameState::Over);
        // The offer's parts go invisible before the panel is activated, so the offer of the first
        // death does not flash up again.
        HideOffer(false);
        if (Image* timer = _adsTimer.Get())
            timer->GetObject().SetActive(false);
        if (Object* panel = _adsPanel.Get())
            panel->SetActive(true);
        GrowAdsPanel();
    }
    // Real time, because after an offer the time scale is still 0 and a scaled wait would hang
    // here.
    co_await WaitForSecondsRealtime{kExitsDelay};
    ShowDeathExits();
}

void DeathAndContinue::BeginOffer() {
    _game.IsolatePanel(_adsPanel.Get());
    _game.GetEngine().GetTime().SetTimeScale(0);
    if (Object* panel = _adsPanel.Get())
        panel->SetActive(true);
    // Opens the way for ShowAds, which ignores a request in any other state.
    _game.SetState(GameManagerScript::GameState::Offering);
}

// Starts the tweens and returns without waiting for them. The wait that follows in DeathProcedure,
// kExitsDelay, is as long as kGrowTime.
void DeathAndContinue::GrowAdsPanel() {
    if (RectTransform* rect = _adsPanel ? _adsPanel->GetComponent<RectTransform>() : nullptr)
        UiTweens::Size(*rect, kAdsPanelOverSize, kGrowTime);
    if (Text* dead = _deadText.Get())
        UiTweens::Fade(*dead, 1, kFadeTime);
}

void DeathAndContinue::HideOffer(bool fade) {
    Button* watch = _watchButton.Get();
    Graphic* parts[] = {_offerText.Get(),
                        watch ? watch->GetObject().GetComponent<Image>() : nullptr,
                        _watchText.Get()};
    for (Graphic* part : parts) {
        if (!part)
            continue;
        if (fade)
            UiTweens::Fade(*part, 0, kFadeTime);
        else
            part->SetAlpha(0);
    }
    // Transparency alone does not stop a button from taking presses, so it is switched off as
    // well.
    if (watch)
        watch->SetInteractable(false);
}

void DeathAndContinue::ShowDeathSummary() {
    Object* summary = _summary.Get();
    if (!summary)
        return;
    if (Text* rounds = _summaryRounds.Get())
        rounds->SetText(std::to_string(_game.Rounds()._currentRound));
    // Kills by weapon and by car are counted apart and added here: 12 and 3 show as 15.
    if (Text* kills = _summaryKills.Get())
        kills->SetText(std::to_string(_game.Tally()._killedZombiesByWeaponsCount +
                                      _game.Tally()._killedZombiesByCarCount));
    if (Text* money = _summaryMoney.Get())
        money->SetText(FormatN0(_game.Tally().GameMoney()));
    summary->SetActive(true);
    std::vector<Graphic*> parts;
    summary->GetComponentsInChildren(parts, true);
    for (Graphic* part : parts) {
        // HideDeathExits deactivates the summary without touching its alphas, so they are set to 0
        // here for the fade to start from nothing at a later death too.
        part->SetAlpha(0);
        UiTweens::Fade(*part, 1, kFadeTime);
    }
}

void DeathAndContinue::ShowDeathExits() {
    // New adverts are refused from here on, but one already running can still revive the player,
    // since HandleShowResult looks at _deathInProgress and not at the state.
    _game.SetState(GameManagerScript::GameState::Over);
    ShowDeathSummary();
    const std::pair<Object*, Text*> exits[] = {{_replayButton.Get(), _replayText.Get()},
                                               {_toMenuButton.Get(), _toMenuText.Get()}};
    for (const auto& [button, label] : exits) {
        if (!button)
            continue;
        button->SetActive(true);
        if (Image* image = button->GetComponent<Image>())
            UiTweens::Fade(*image, 1, kFadeTime);
        if (label)
            UiTweens::Fade(*label, 1, kFadeTime);
    }
}

void DeathAndContinue::HideDeathExits() {
    if (Object* summary = _summary.Get())
        summary->SetActive(false);
    const std::pair<Object*, Text*> exits[] = {{_replayButton.Get(), _replayText.Get()},
                                               {_toMenuButton.Get(), _toMenuText.Get()}};
    for (const auto& [button, label] : exits) {
        if (!button)
            continue;
        button->SetActive(false);
        Graphic* parts[] = {button->GetComponent<Image>(), label};
        for (Graphic* part : parts)
            if (part) {
                // A fade towards 1 may still be running; left alive, it would overwrite the 0 set
                // next.
                _game.GetEngine().Tweens().Kill(*part);
                part->SetAlpha(0);
            }
    }
}

void DeathAndContinue::ShowAds() {
    // The continue is bought during the offer only: one a game.
    if (_game.State() != GameManagerScript::GameState::Offering)
        return;
    AdsService* ads = _game.GetEngine().Server<AdsService>();
    if (!ads || !ads->IsReady(kRewardedPlacement))
        return;
    // The offer's countdown is not stopped here, so the result may arrive when the state is
    // already Over.
    ads->Show(kRewardedPlacement, _game, [this](AdResult result) { HandleShowResult(result); });
}

void DeathAndContinue::HandleShowResult(AdResult result) {
    switch (result) {
        // The state stays as it was, so the player can ask again while the offer lasts.
        case AdResult::Failed:
            if (Text* offer = _offerText.Get())
                offer->SetText(LocalizationManager::Localize("FailedToLoadAds"));
            return;
        case AdResult::Skipped:
            return;
        // A second Finished for the same death finds _deathInProgress cleared by OnRevived and
        // does nothing.
        case AdResult::Finished:
            // Watched to the end, even after the offer ran out, it still buys the continue.
            if (_deathInProgress)
                OnRevived();
            return;
    }
}

void DeathAndContinue::OnRevived() {
    if (PlayerControllerScript* player = _game.Player())
        player->Revive();
    if (Object* panel = _adsPanel.Get())
        panel->SetActive(false);
    // Left running, the routine would later set the state to Over and bring up the exits in a game
    // that goes on.
    _game.StopRoutine(_deathRoutine);
    HideDeathExits();  // a later death shows them again after its own second
    _game.GetEngine().GetTime().SetTimeScale(1);
    _game.RestoreCanvas();
    _deathInProgress = false;
    _game.SetState(GameManagerScript::GameState::Fighting);
    // Kills that reached the round's quota while the player lay dead end the round now; the
    // round would otherwise wait for a kill that can never come.
    const ZombieRounds& rounds = _game.Rounds();
    // A quota of 0 would count as met by 0 kills, so it is ruled out first.
    if (rounds._zombieToKillCount > 0 &&
        rounds._currentRoundZombiesKilled >= rounds._zombieToKillCount)
        _game.EndOfRound();
}

nlohmann::json DeathAndContinue::PanelReport() const {
    const Object* panel = _adsPanel.Get();
    const Text* offer = _offerText.Get();
    const Object* replay = _replayButton.Get();
    const Object* summary = _summary.Get();
    auto shown = [](const SceneRef<Text>& ref) {
        const Text* text = ref.Get();
        return text ? text->GetText() : std::string();
    };
    // Stays null unless the summary is visible, so a reader of the report can tell a hidden
    // summary from one with empty texts.
    nlohmann::json summaryJson = nullptr;
    if (summary && summary->ActiveInHierarchy())
        summaryJson = {{"rounds", shown(_summaryRounds)},
                       {"kills", shown(_summaryKills)},
                       {"money", shown(_summaryMoney)}};
    // The exits are judged by the Replay button alone; a missing object reads as false and a
    // missing text as an empty string.
    return {{"shown", panel && panel->ActiveInHierarchy()},
            {"offer", offer ? offer->GetText() : std::string()},
            {"exits", replay && replay->ActiveInHierarchy()},
            {"summary", summaryJson}};
}

}  // namespace hh
