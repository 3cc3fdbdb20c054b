/*
 * Keeps the kill counts of the game and plays the round-end sequence as a chain of routines.
 * EndOfRound starts WaitForEndOfRound, which quietens the scene, unfolds the panel with game time
 * stopped, counts up the two kill figures one after the other and then shows the payout with its
 * buttons. From there GrabCash banks the amounts and loads the menu, while CollapseRoundEndPanel
 * and ResumeVehicle put things back for another round. The kill counts run through the whole game;
 * the previous counts only mark where the next count-up begins.
 */
#include "game/RoundTally.h"

#include <cmath>
#include <utility>

#include "game/GameManagerScript.h"
#include "localization/LocalizationManager.h"
#include "localization/NumberFormat.h"
#include "platform/store/Store.h"
#include "player/PlayerControllerScript.h"
#include "progress/ProgressKeys.h"

namespace hh {

namespace {
// Used both for the tweens and for the waits between them, so each stage has finished unfolding
// when the next begins; change the two together.
constexpr float kUnfold = 0.5f;

// Covers every sound source on the object itself, as it may carry several; children are not
// visited.
void FadeSounds(Object& object, float volume, float duration) {
    for (const auto& c : object.Components())
        if (auto* source = dynamic_cast<SoundSource*>(c.get()))
            source->FadeVolume(volume, duration);
}

void FadeGraphics(Object& root, float alpha, float duration) {
    std::vector<Graphic*> graphics;
    root.GetComponentsInChildren(graphics, true);
    for (Graphic* g : graphics)
        UiTweens::Fade(*g, alpha, duration);
}

// A payout as shown ("1,250") read back as a number; separators and anything else but the
// digits are ignored.
int64_t ReadShownAmount(const Text* text) {
    int64_t value = 0;
    if (!text)
        return 0;
    // The bound stops further digits once the value reaches 2^40, so the multiplication cannot
    // overflow. "1,250" goes 1, 12, 125, 1250, with the comma skipped.
    for (char c : text->GetText())
        if (c >= '0' && c <= '9' && value < (int64_t(1) << 40))
            value = value * 10 + (c - '0');
    return value;
}
}  // namespace

void RoundTally::AddKill(bool isKilledByCar) {
    if (isKilledByCar)
        _killedZombiesByCarCount += 1;
    else
        _killedZombiesByWeaponsCount += 1;
}

void RoundTally::EndOfRound() {
    PlayerControllerScript* player = _game.Player();
    // No tally for a missing or dead player: the state stays as it is and no routine starts.
    if (!player || player->_health <= 0)
        return;
    player->AllowToMove(true);
    _game.SetState(GameManagerScript::GameState::Tally);
    _game.StartRoutine(WaitForEndOfRound());
}

// Undone by ResumeVehicle. Without a player or a vehicle there is nothing to pause.
void RoundTally::PauseVehicle() {
    const PlayerControllerScript* player = _game.Player();
    VehicleController* vehicle = player ? player->_vehicleController.Get() : nullptr;
    if (!vehicle)
        return;
    vehicle->SetEnabled(false);
    FadeSounds(vehicle->GetObject(), 0, 1);
}

Routine RoundTally::WaitForEndOfRound() {
    if (SoundSource* music = _game.BackgroundMusic())
        music->FadeVolume(0, 1);
    PauseVehicle();
    // This wait runs on game time, so it has to come before UnfoldRoundEndPanel sets the time
    // scale to 0; the waits after that point use real time.
    co_await WaitForSeconds{0.5f};
    co_await WaitForRoutine{_game.StartRoutine(UnfoldRoundEndPanel())};
    // Read only after the panel has unfolded, so a kill landing during the wait above is still
    // counted.
    const int g = _killedZombiesByWeaponsCount;
    const int v = _killedZombiesByCarCount;
    co_await WaitForRoutine{
        _game.StartRoutine(_counter.CountUp({._label = _gunshotKills.Get(),
                                             ._icon = _gunshotIcon.Get(),
                                             ._total = g,
                                             ._previous = &_previousKilledByWeaponsCount,
                                             ._pulseColor = Color{1, 0.85f, 0.2f, 1},
                                             ._pulseTime = 0.1f,
                                             ._tick = 1}))};
    // Both counts use the same `_counter` and its one running figure, so this one may start only
    // when the first has ended.
    co_await WaitForRoutine{
        _game.StartRoutine(_counter.CountUp({._label = _carKills.Get(),
                                             ._icon = _jeepIcon.Get(),
                                             ._total = v,
                                             ._previous = &_previousKilledByCarCount,
                                             ._pulseColor = Color{0.9f, 0.15f, 0.1f, 1},
                                             ._pulseTime = 0.15f,
                                             ._tick = 2,
                                             ._everyFrame = true}))};
    if (Object* panel = _roundEndPanel.Get())
        if (RectTransform* rect = panel->GetComponent<RectTransform>())
            UiTweens::Size(*rect, {750, 550}, kUnfold);
    // Lets the panel reach its full height before the payout appears in the new space.
    co_await WaitForSecondsRealtime{kUnfold};
    ShowPayout();
}

Routine RoundTally::UnfoldRoundEndPanel() {
    Object* panel = _roundEndPanel.Get();
    _game.IsolatePanel(panel);
    // Stops game time for the rest of the tally; GrabCash sets it back to 1 when the player
    // leaves.
    _game.GetEngine().GetTime().SetTimeScale(0);
    if (!panel)
        co_return;
    panel->SetActive(true);
    if (Image* image = panel->GetComponent<Image>())
        UiTweens::Fade(*image, 1, kUnfold);
    if (Image* header = _roundEndHeader.Get())
        UiTweens::Fade(*header, 1, kUnfold);
    if (Text* title = _roundEndTitle.Get()) {
        title->SetText(LocalizationManager::Localize("EndOfRound") + " " +
                       std::to_string(_game.Rounds()._currentRound));
        UiTweens::Fade(*title, 1, kUnfold);
    }
    co_await WaitForSecondsRealtime{1};
    RectTransform* rect = panel->GetComponent<RectTransform>();
    // Opens in two stages, first sideways as a thin strip, then downwards, starting from the 400
    // by 30 that CollapseRoundEndPanel leaves.
    for (const Vec2 size : {Vec2(750, 30), Vec2(750, 240)}) {
        if (rect)
            UiTweens::Size(*rect, size, kUnfold);
        co_await WaitForSecondsRealtime{kUnfold};
    }
    Object* killInfo = _killInfo.Get();
    if (!killInfo)
        co_return;
    if (Image* image = killInfo->GetComponent<Image>())
        image->SetAlpha(1);
    if (RectTransform* infoRect = killInfo->GetComponent<RectTransform>())
        UiTweens::Size(*infoRect, {550, 100}, kUnfold);
    co_await WaitForSecondsRealtime{kUnfold};
    FadeGraphics(*killInfo, 1, kUnfold);
    // The labels must show the old counts before the count-up. CountUp writes a label only when
    // its figure changes, so with no new kills this is the text that stays.
    if (Text* gun = _gunshotKills.Get())
        gun->SetText(std::to_string(_previousKilledByWeaponsCount));
    if (Text* car = _carKills.Get())
        car->SetText(std::to_string(_previousKilledByCarCount));
    co_await WaitForSecondsRealtime{kUnfold};
}

void RoundTally::ShowPayout() {
    const int64_t v = _killedZombiesByCarCount;
    // Pays for all kills of the game so far, not just this round's: 8 by weapons and 2 by car give
    // 5 * 10 = 50.
    const int64_t money = GameMoney();
    // A quarter of the car kills, with the fraction dropped: 7 give 1.75, shown as 1, and fewer
    // than 4 give none.
    const int64_t spares = int64_t(0.25f * float(v));
    RectTransform* panels[] = {_moneyPanel.Get(), _sparesPanel.Get()};
    Text* texts[] = {_moneyAmount.Get(), _sparesAmount.Get()};
    const int64_t amounts[] = {money, spares};
    for (int i = 0; i < 2; ++i) {
        if (panels[i])
            UiTweens::Size(*panels[i], {240, 92}, kUnfold);
        // GrabCash reads these texts back to learn what to bank, so they must hold nothing but the
        // amount: any other digit would become part of it.
        if (texts[i])
            texts[i]->SetText(FormatN0(amounts[i]));
    }
    ShowTallyButton(_continueButton.Get(), _continueText.Get());
    ShowTallyButton(_grabCashButton.Get(), _grabCashText.Get());
}

// Makes a button usable and fades it in, the reverse of what CollapseRoundEndPanel does to it. A
// missing button leaves its label alone too.
void RoundTally::ShowTallyButton(Object* button, Text* label) {
    if (!button)
        return;
    if (Button* b = button->GetComponent<Button>())
        b->SetInteractable(true);
    if (Image* image = button->GetComponent<Image>())
        UiTweens::Fade(*image, 1, kUnfold);
    if (label)
        UiTweens::Fade(*label, 1, kUnfold);
}

void RoundTally::GrabCash() {
    if (_cashGrabbed)
        return;  // a tap and the key in one frame bank the payout once
    _cashGrabbed = true;
    _game.GetEngine().GetTime().SetTimeScale(1);
    _game.PlayClip(3);
    // A missing text, or one without digits, counts as 0.
    const int64_t money = ReadShownAmount(_moneyAmount.Get());
    const int64_t spares = ReadShownAmount(_sparesAmount.Get());
    ProgressStore& store = _game.Progress();
    {
        // The inner scope ends the batch before the scene load is asked for.
        ProgressStore::Batch batch(store);
        store.Add(ProgressKeys::kMoney, money);
        store.Add(ProgressKeys::kSpares, spares);
    }
    _game.GetEngine().LoadScene("Main Menu");
}

// Puts every part back to the size and transparency from which UnfoldRoundEndPanel and ShowPayout
// animate, with a duration of 0 for all but the buttons.
void RoundTally::CollapseRoundEndPanel() {
    Object* panel = _roundEndPanel.Get();
    if (!panel)
        return;
    panel->SetActive(false);
    if (Image* image = panel->GetComponent<Image>())
        UiTweens::Fade(*image, 0, 0);
    if (Image* header = _roundEndHeader.Get())
        UiTweens::Fade(*header, 0, 0);
    if (Text* title = _roundEndTitle.Get())
        UiTweens::Fade(*title, 0, 0);
    if (RectTransform* rect = panel->GetComponent<RectTransform>())
        UiTweens::Size(*rect, {400, 30}, 0);
    if (Object* killInfo = _killInfo.Get()) {
        if (RectTransform* rect = killInfo->GetComponent<RectTransform>())
            UiTweens::Size(*rect, {0, 100}, 0);
        FadeGraphics(*killInfo, 0, 0);
    }
    // Zero width hides the payout panels; ShowPayout widens them again to 240.
    for (RectTransform* rect : {_moneyPanel.Get(), _sparesPanel.Get()})
        if (rect)
            UiTweens::Size(*rect, {0, 92}, 0);
    const std::pair<Object*, Text*> buttons[] = {{_continueButton.Get(), _continueText.Get()},
                                                 {_grabCashButton.Get(), _grabCashText.Get()}};
    for (const auto& [button, label] : buttons) {
        if (!button)
            continue;
        // Taps are refused at once, without waiting for the fade.
        if (Button* b = button->GetComponent<Button>())
            b->SetInteractable(false);
        if (Image* image = button->GetComponent<Image>())
            UiTweens::Fade(*image, 0, 0.5f);
        if (label)
            UiTweens::Fade(*label, 0, 0.5f);
    }
}

// The counterpart of PauseVehicle: the sounds return over a second and the controller is enabled
// again.
void RoundTally::ResumeVehicle() {
    const PlayerControllerScript* player = _game.Player();
    VehicleController* vehicle = player ? player->_vehicleController.Get() : nullptr;
    if (!vehicle)
        return;
    FadeSounds(vehicle->GetObject(), 1, 1);
    vehicle->SetEnabled(true);
}

}  // namespace hh
