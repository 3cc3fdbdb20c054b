/*
 * Plays the round-end tally and banks its payout. `EndOfRound` starts a chain of routines that
 * quiets the vehicle, unfolds the panel over a frozen game, counts up the weapon kills and then
 * the car kills, and last shows the payout and the buttons. The two counts run one after the other
 * because both use `_tallyCounter`. Once the game is frozen, the waits are in real time or by
 * frame. `GrabCash` reads the payout back from the labels that `ShowPayout` filled.
 */
#include <cmath>

#include "game/GameManagerScript.h"
#include "localization/LocalizationManager.h"
#include "localization/NumberFormat.h"
#include "platform/input/Input.h"
#include "platform/store/Store.h"
#include "player/PlayerControllerScript.h"
#include "progress/ProgressKeys.h"

namespace hh {

namespace {
// Animations of the icon pulses and of the counter carry these ids, so a pass can finish the
// last pulse and a tap can stop the counter.
constexpr HandleRegistry::Id kPulseId = TweenService::OwnId(1);
constexpr HandleRegistry::Id kCounterId = TweenService::OwnId(2);
constexpr float kUnfold = 0.5f;
constexpr float kSecondsPerKill = 0.15f;
constexpr Vec2 kPulseSize{85, 85};

void FadeGraphics(Object& root, float alpha, float duration) {
    std::vector<Graphic*> graphics;
    root.GetComponentsInChildren(graphics, true);
    for (Graphic* g : graphics)
        UiTweens::Fade(*g, alpha, duration);
}

// A payout as shown ("1,250") read back as a number; separators and anything else but the
// digits are ignored.
int64_t ReadShownAmount(const Text* text) {
    // Digits build up from the left: "1,250" goes 1, 12, 125, 1250. A further digit is taken only
    // while the value is below 2^40, which keeps the multiplication far from overflowing 64 bits.
    int64_t value = 0;
    if (!text)
        return 0;
    for (char c : text->GetText())
        if (c >= '0' && c <= '9' && value < (int64_t(1) << 40))
            value = value * 10 + (c - '0');
    return value;
}
}  // namespace

// Without a player, or with one whose health is used up, there is no tally and `_state` stays as
// it is.
void GameManagerScript::EndOfRound() {
    PlayerControllerScript* player = Player();
    if (!player || player->_health <= 0)
        return;
    player->AllowToMove(true);
    _state = GameState::Tally;
    StartRoutine(WaitForEndOfRound());
}

void GameManagerScript::PauseVehicle() {
    const PlayerControllerScript* player = Player();
    VehicleController* vehicle = player ? player->_vehicleController.Get() : nullptr;
    if (!vehicle)
        return;
    vehicle->SetEnabled(false);
    // An object may carry several sound sources, so all its components are searched; those on
    // child objects are not touched.
    for (const auto& c : vehicle->GetObject().Components())
        if (auto* source = dynamic_cast<SoundSource*>(c.get()))
            source->FadeVolume(0, 1);
}

Routine GameManagerScript::WaitForEndOfRound() {
    if (SoundSource* music = _bgMusic.Get())
        music->FadeVolume(0, 1);
    PauseVehicle();
    // This wait runs on game time, so it has to come before `UnfoldRoundEndPanel` sets the time
    // scale to 0.
    co_await WaitForSeconds{0.5f};
    co_await WaitForRoutine{StartRoutine(UnfoldRoundEndPanel())};
    const int g = _killedZombiesByWeaponsCount;
    const int v = _killedZombiesByCarCount;
    // The pointer to the previous total lets `CountUp` store the new one, so the next tally counts
    // on from there.
    co_await WaitForRoutine{StartRoutine(
        CountUp({_gunshotKills.Get(), _gunshotIcon.Get(), g, &_previousKilledByWeaponsCount,
                 Color{1, 0.85f, 0.2f, 1}, 0.1f, 1, false}))};
    co_await WaitForRoutine{
        StartRoutine(CountUp({_carKills.Get(), _jeepIcon.Get(), v, &_previousKilledByCarCount,
                              Color{0.9f, 0.15f, 0.1f, 1}, 0.15f, 2, true}))};
    if (Object* panel = _roundEndPanel.Get())
        if (RectTransform* rect = panel->GetComponent<RectTransform>())
            UiTweens::Size(*rect, {750, 550}, kUnfold);
    co_await WaitForSecondsRealtime{kUnfold};
    ShowPayout();
}

Routine GameManagerScript::UnfoldRoundEndPanel() {
    Object* panel = _roundEndPanel.Get();
    IsolatePanel(panel);
    // The animations below still move with the clock stopped, because `StartSettings` made them
    // ignore the time scale.
    GetEngine().GetTime().SetTimeScale(0);
    if (!panel)
        co_return;
    panel->SetActive(true);
    if (Image* image = panel->GetComponent<Image>())
        UiTweens::Fade(*image, 1, kUnfold);
    if (Image* header = _roundEndHeader.Get())
        UiTweens::Fade(*header, 1, kUnfold);
    if (Text* title = _roundEndTitle.Get()) {
        title->SetText(LocalizationManager::Localize("EndOfRound") + " " +
                       std::to_string(_currentRound));
        UiTweens::Fade(*title, 1, kUnfold);
    }
    co_await WaitForSecondsRealtime{1};
    RectTransform* rect = panel->GetComponent<RectTransform>();
    // First a strip 30 high, then the 240 that the kill counts need. Without a rectangle the waits
    // remain, so the timing is the same.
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
    if (Text* gun = _gunshotKills.Get())
        gun->SetText(std::to_string(_previousKilledByWeaponsCount));
    if (Text* car = _carKills.Get())
        car->SetText(std::to_string(_previousKilledByCarCount));
    co_await WaitForSecondsRealtime{kUnfold};
}

// Counts from the last tally's total to the new one: 4 to 7 takes 3 x 0.15 = 0.45 s. Equal totals
// only wait half a second. `kind` is taken by value, so it lives in the coroutine's frame across
// the waits.
Routine GameManagerScript::CountUp(CountUpKind kind) {
    const int total = kind._total;
    const int previous = *kind._previous;
    if (total == previous) {
        co_await WaitForSecondsRealtime{0.5f};
        co_return;
    }
    Text* label = kind._label;
    Object* icon = kind._icon;
    TweenService& tweens = GetEngine().Tweens();
    _tallyCounter = previous;
    // The animation only moves `_tallyCounter`, and the loop below picks up the change. Rounding
    // turns 4 into 5 when the value reaches 4.5.
    tweens
        .To(RegistryId(), float(previous), float(total), float(total - previous) * kSecondsPerKill,
            [this](float value) { _tallyCounter = int(std::lround(value)); })
        .SetEase(Ease::Linear)
        .SetId(kCounterId);
    int shown = previous;
    for (bool last = false; !last;) {
        // If the counter moved by more than one since the last pass, the skipped numbers share one
        // tick and one pulse.
        if (_tallyCounter != shown) {
            last = _tallyCounter == total;
            // Completing the old pulse puts the icon back at rest, so the new one does not start
            // from, and return to, a half-way size.
            tweens.Kill(kPulseId, true);
            if (SoundSource* source = _audioSource.Get(); source && kind._tick < _clips.size())
                source->PlayOneShot(_clips[kind._tick]);
            if (icon)
                PulseIcon(*icon, kind);
            shown = _tallyCounter;
            if (label)
                label->SetText(std::to_string(shown));
        }
        const InputSystem* input = GetEngine().Server<InputSystem>();
        if (!last && input && input->PointerDown()) {
            // A tap shows the total at the next pass.
            _tallyCounter = total;
            // The animation has to stop too, or its next step would write a smaller number over
            // the total.
            tweens.Kill(kCounterId, false);
        }
        if (last)
            break;
        if (kind._everyFrame)
            co_await WaitForNextFrame{};
        else
            co_await WaitForSecondsRealtime{0.01f};
    }
    *kind._previous = total;
    co_await WaitForSecondsRealtime{0.5f};
}

// Two yoyo loops go to the pulse size and colour and back, so a pulse time of 0.1 s lasts 0.2 s in
// all. Both animations carry `kPulseId`, so one `Kill` finishes the pair.
void GameManagerScript::PulseIcon(Object& icon, const CountUpKind& kind) {
    if (RectTransform* rect = icon.GetComponent<RectTransform>())
        UiTweens::Size(*rect, kPulseSize, kind._pulseTime)
            .SetLoops(2, LoopType::Yoyo)
            .SetId(kPulseId);
    if (Image* image = icon.GetComponent<Image>())
        UiTweens::Colour(*image, kind._pulseColor, kind._pulseTime)
            .SetLoops(2, LoopType::Yoyo)
            .SetId(kPulseId);
}

void GameManagerScript::ShowPayout() {
    const int64_t v = _killedZombiesByCarCount;
    const int64_t money = GameMoney();
    // One spare for every four car kills, with the fraction dropped: 7 kills give 1.75, cut to 1.
    const int64_t spares = int64_t(0.25f * float(v));
    RectTransform* panels[] = {_moneyPanel.Get(), _sparesPanel.Get()};
    Text* texts[] = {_moneyAmount.Get(), _sparesAmount.Get()};
    const int64_t amounts[] = {money, spares};
    for (int i = 0; i < 2; ++i) {
        if (panels[i])
            UiTweens::Size(*panels[i], {240, 92}, kUnfold);
        if (texts[i])
            texts[i]->SetText(FormatN0(amounts[i]));
    }
    ShowTallyButton(_continueButton.Get(), _continueText.Get());
    ShowTallyButton(_grabCashButton.Get(), _grabCashText.Get());
}

void GameManagerScript::ShowTallyButton(Object* button, Text* label) {
    if (!button)
        return;
    if (Button* b = button->GetComponent<Button>())
        b->SetInteractable(true);
    if (Image* image = button->GetComponent<Image>())
        UiTweens::Fade(*image, 1, kUnfold);
    if (label)
        UiTweens::Fade(*label, 1, kUnfold);
}

void GameManagerScript::GrabCash() {
    if (_cashGrabbed)
        return;  // a tap and the key in one frame bank the payout once
    _cashGrabbed = true;
    GetEngine().GetTime().SetTimeScale(1);
    PlayClip(3);
    // Banks what the labels show, so the player gets the amounts on the screen; a missing label
    // counts as 0.
    const int64_t money = ReadShownAmount(_moneyAmount.Get());
    const int64_t spares = ReadShownAmount(_sparesAmount.Get());
    ProgressStore& store = Progress();
    {
        // The inner block ends the batch, with both sums in it, before the scene changes.
        ProgressStore::Batch batch(store);
        store.Add(ProgressKeys::kMoney, money);
        store.Add(ProgressKeys::kSpares, spares);
    }
    GetEngine().LoadScene("Main Menu");
}

}  // namespace hh
