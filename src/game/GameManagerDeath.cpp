// Pause, the player's death and the continue bought by watching a rewarded advert.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "game/GameManagerScript.h"
#include "localization/LocalizationManager.h"
#include "localization/NumberFormat.h"
#include "platform/input/Input.h"
#include "player/PlayerControllerScript.h"

namespace hh {

namespace {
constexpr float kGrowTime = 1.0f;
constexpr float kFadeTime = 0.5f;
constexpr float kExitsDelay = 1.0f;
constexpr float kDyingSeconds = 1.0f;
const Vec2 kAdsPanelOverSize{550, 330};
}  // namespace

// SwitchPause is a toggle, so it is called here just when the pause button is visible. Once paused
// the button is inactive, and losing the focus again does not resume the game.
void GameManagerScript::Update() {
    // A phone game stops when the phone rings: losing the window's focus pauses it.
    const InputSystem* input = GetEngine().Server<InputSystem>();
    if (input && input->FocusLost()) {
        const Object* pauseButton = _pauseButton.Get();
        if (pauseButton && pauseButton->ActiveInHierarchy())
            SwitchPause();
    }
}

// The pause button's own active flag tells which way to switch: active means the game is running.
// Both objects are looked up before anything changes, so a missing one cannot leave the game half
// paused.
void GameManagerScript::SwitchPause() {
    Object* pauseButton = _pauseButton.Get();
    Object* window = _pauseWindow.Get();
    if (!pauseButton || !window)
        return;
    Time& time = GetEngine().GetTime();
    if (pauseButton->ActiveSelf()) {
        time.SetTimeScale(0);
        pauseButton->SetActive(false);
        window->SetActive(true);
        // What Run Away would leave behind: this game's money, banked only at a tally.
        if (Text* amount = _forfeitAmount.Get())
            amount->SetText(FormatN0(MoneyEarnedThisGame()));
        IsolatePanel(_pauseSection.Get());
        // Kept so that a pause during Announcing returns to Announcing and not to Fighting.
        _stateBeforePause = _state;
        _state = GameState::Paused;
    } else {
        time.SetTimeScale(1);
        pauseButton->SetActive(true);
        window->SetActive(false);
        // The settings are closed along with the window, or they would stay active over the
        // running game.
        if (Object* settings = _pauseSettings.Get())
            settings->SetActive(false);
        RestoreCanvas();
        // If something else has changed the state during the pause, that newer state stands.
        if (_state == GameState::Paused)
            _state = _stateBeforePause;
    }
}

void GameManagerScript::ExitGame() {
    // A pause or an offer leaves the time scale at 0, so it is set back before the menu loads.
    GetEngine().GetTime().SetTimeScale(1);
    GetEngine().LoadScene("Main Menu");
}

// Restarts the map by loading the scene that is active now, so the method needs no map name of its
// own.
void GameManagerScript::Replay() {
    GetEngine().LoadScene(GetEngine().ActiveSceneName());
}

void GameManagerScript::EndGame() {
    // A second killing blow in the same frame, or one landing on the dead, is not a new death.
    if (_deathInProgress)
        return;
    // The flag goes up ahead of StartRoutine, and OnRevived takes it down again; between the two,
    // further calls to EndGame do nothing.
    _deathInProgress = true;
    _deathRoutine = StartRoutine(DeathProcedure());
}

// The first death passes through Dying, Offering and Over; a later one goes straight to Over and
// does not freeze the game. Both end in the same wait and the same exits.
Routine GameManagerScript::DeathProcedure() {
    // One routine, so stopping it on a revive stops every step still to come.
    if (!_isAlreadyDying) {
        // OnRevived leaves this flag set, which is what limits the game to one offer.
        _isAlreadyDying = true;
        _state = GameState::Dying;
        co_await WaitForSeconds{kDyingSeconds};  // the body falls, the zombies go on
        BeginOffer();
        float left = kOfferSeconds;
        do {
            // Measured in unscaled time because the game is frozen during the offer. The loop
            // subtracts before it tests, so the timer is drawn at least once.
            left -= GetEngine().GetTime().UnscaledDeltaTime();
            // The fill is the share of the offer still left, from 1 down to 0; the clamp catches a
            // last frame that overshoots.
            if (Image* timer = _adsTimer.Get())
                timer->SetFillAmount(std::clamp(left / kOfferSeconds, 0.0f, 1.0f));
            co_await WaitForNextFrame{};
        } while (left > 0);
        GrowAdsPanel();
        HideOffer(true);
    } else {
        // No second offer: the game runs on behind the panel.
        _state = GameState::Over;
        HideOffer(false);
        // There is nothing to count down at a later death, so the timer is taken away before the
        // panel appears.
        if (Image* timer = _adsTimer.Get())
            timer->GetObject().SetActive(false);
        if (Object* panel = _adsPanel.Get())
            panel->SetActive(true);
        GrowAdsPanel();
    }
    // After an offer the time scale is still 0, which a wait in game time would not get past.
    co_await WaitForSecondsRealtime{kExitsDelay};
    ShowDeathExits();
}

void GameManagerScript::BeginOffer() {
    IsolatePanel(_adsPanel.Get());
    // The freeze outlasts the offer: it holds behind the exits until a revive or ExitGame sets the
    // scale back to 1.
    GetEngine().GetTime().SetTimeScale(0);
    if (Object* panel = _adsPanel.Get())
        panel->SetActive(true);
    _state = GameState::Offering;
}

// Used by both branches of DeathProcedure, so the panel reaches the same size with or without an
// offer before it.
void GameManagerScript::GrowAdsPanel() {
    if (RectTransform* rect = _adsPanel ? _adsPanel->GetComponent<RectTransform>() : nullptr)
        UiTweens::Size(*rect, kAdsPanelOverSize, kGrowTime);
    if (Text* dead = _deadText.Get())
        UiTweens::Fade(*dead, 1, kFadeTime);
}

// With `fade` the parts ease out in front of the player; without it they vanish at once, for a
// panel that is not up yet. The button's image is fetched through the button, so a missing button
// leaves a null that the loop skips.
void GameManagerScript::HideOffer(bool fade) {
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
    // An invisible button could still be pressed, so it is made inert too.
    if (watch)
        watch->SetInteractable(false);
}

// Fills in the texts before the summary is activated, so old figures are not seen. Without a
// summary object the exits still appear, since ShowDeathExits does not depend on it.
void GameManagerScript::ShowDeathSummary() {
    Object* summary = _summary.Get();
    if (!summary)
        return;
    if (Text* rounds = _summaryRounds.Get())
        rounds->SetText(std::to_string(_currentRound));
    if (Text* kills = _summaryKills.Get())
        kills->SetText(std::to_string(_killedZombiesByWeaponsCount + _killedZombiesByCarCount));
    // The same sum that SwitchPause shows as the money to be forfeited.
    if (Text* money = _summaryMoney.Get())
        money->SetText(FormatN0(MoneyEarnedThisGame()));
    summary->SetActive(true);
    std::vector<Graphic*> parts;
    summary->GetComponentsInChildren(parts, true);
    for (Graphic* part : parts) {
        // An earlier showing may have left the parts opaque; from 0 the fade looks the same each
        // time.
        part->SetAlpha(0);
        UiTweens::Fade(*part, 1, kFadeTime);
    }
}

void GameManagerScript::ShowDeathExits() {
    // Closes the offer to new requests in ShowAds. The summary and the exits follow in the same
    // call.
    _state = GameState::Over;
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

// Also called on a revive during the offer, when the exits are not up yet; hiding them then does
// no harm.
void GameManagerScript::HideDeathExits() {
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
                // The fade begun by ShowDeathExits must be ended first, or its next step would
                // undo the alpha set below.
                GetEngine().Tweens().Kill(*part);
                part->SetAlpha(0);
            }
    }
}

void GameManagerScript::ShowAds() {
    // The continue is bought during the offer only: one a game.
    if (_state != GameState::Offering)
        return;
    // With no advert service or no advert ready the press has no effect, and the offer runs on.
    AdsService* ads = GetEngine().Server<AdsService>();
    if (!ads || !ads->IsReady(kRewardedPlacement))
        return;
    ads->Show(kRewardedPlacement, *this, [this](AdResult result) { HandleShowResult(result); });
}

void GameManagerScript::HandleShowResult(AdResult result) {
    switch (result) {
        // The message takes the place of the offer's text; the countdown and the state are left
        // alone, so another try is possible.
        case AdResult::Failed:
            if (Text* offer = _offerText.Get())
                offer->SetText(LocalizationManager::Localize("FailedToLoadAds"));
            return;
        // An advert broken off buys nothing, and the offer simply runs out.
        case AdResult::Skipped:
            return;
        case AdResult::Finished:
            // Watched to the end, even after the offer ran out, it still buys the continue.
            if (_deathInProgress)
                OnRevived();
            return;
    }
}

void GameManagerScript::OnRevived() {
    if (PlayerControllerScript* player = Player())
        player->Revive();
    if (Object* panel = _adsPanel.Get())
        panel->SetActive(false);
    // Stopped before the state is put back, so no later step of the procedure can turn the revived
    // game to Over.
    StopRoutine(_deathRoutine);
    HideDeathExits();  // a later death shows them again after its own second
    GetEngine().GetTime().SetTimeScale(1);
    RestoreCanvas();
    // From here the next killing blow counts as a new death.
    _deathInProgress = false;
    _state = GameState::Fighting;
    // Kills that reached the round's quota while the player lay dead end the round now; the
    // round would otherwise wait for a kill that can never come.
    if (_zombieToKillCount > 0 && _currentRoundZombiesKilled >= _zombieToKillCount)
        EndOfRound();
}

// Reads the live scene objects and not the flags, so the report shows what is on screen. Missing
// objects give false or an empty string.
nlohmann::json GameManagerScript::DeathPanelReport() const {
    const Object* panel = _adsPanel.Get();
    const Text* offer = _offerText.Get();
    const Object* replay = _replayButton.Get();
    const Object* summary = _summary.Get();
    auto shown = [](const SceneRef<Text>& ref) {
        const Text* text = ref.Get();
        return text ? text->GetText() : std::string();
    };
    // Null stands for a summary that is not visible.
    nlohmann::json summaryJson = nullptr;
    if (summary && summary->ActiveInHierarchy())
        summaryJson = {{"rounds", shown(_summaryRounds)},
                       {"kills", shown(_summaryKills)},
                       {"money", shown(_summaryMoney)}};
    return {{"shown", panel && panel->ActiveInHierarchy()},
            {"offer", offer ? offer->GetText() : std::string()},
            {"exits", replay && replay->ActiveInHierarchy()},
            {"summary", summaryJson}};
}

}  // namespace hh
