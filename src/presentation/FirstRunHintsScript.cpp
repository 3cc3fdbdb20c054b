/*
 * Shows hints for moving, aiming and driving until the player has done each one, and records that
 * in the progress store. Start loads the finished bits and shows the stick hints still needed;
 * Update then watches the sticks, the drive button and the driving controls. Each finished action
 * goes through MarkDone, which sets its bit in memory and in the store, and its hint is hidden.
 */
#include "presentation/FirstRunHintsScript.h"

#include <cmath>

#include "localization/LocalizationManager.h"
#include "platform/core/ComponentType.h"
#include "platform/store/Store.h"
#include "progress/ProgressKeys.h"

namespace hh {

namespace {
constexpr float kThumbTravel = 55;  // canvas units the ghost thumb slides from the centre
constexpr float kThumbSeconds = 0.9f;
constexpr float kPushedValue = 0.3f;
}  // namespace

FirstRunHintsScript::FirstRunHintsScript() = default;
FirstRunHintsScript::~FirstRunHintsScript() = default;

void FirstRunHintsScript::DeclareFields(FieldTable<FirstRunHintsScript>& table) {
    table.Field("_moveStick", &FirstRunHintsScript::_moveStick)
        .Field("_aimStick", &FirstRunHintsScript::_aimStick)
        .Field("_driveButton", &FirstRunHintsScript::_driveButton)
        .Field("_drivingControls", &FirstRunHintsScript::_drivingControls)
        .Field("_moveHint", &FirstRunHintsScript::_moveHint)
        .Field("_aimHint", &FirstRunHintsScript::_aimHint)
        .Field("_driveHint", &FirstRunHintsScript::_driveHint);
}

ProgressStore& FirstRunHintsScript::Progress() {
    return ProgressStore::OfEngine(GetEngine(), _ownStore, "the first-run hints");
}

void FirstRunHintsScript::Start() {
    // The mask drops stored bits that belong to no known hint.
    _done = Progress().Read(ProgressKeys::kHintsDone) & ProgressKeys::kAllHints;
    struct Label {
        Object* _hint;
        const char* _key;
    };
    for (const Label& label : {Label{_moveHint.Get(), "HintMove"}, Label{_aimHint.Get(), "HintAim"},
                               Label{_driveHint.Get(), "HintDrive"}})
        if (label._hint)
            if (Object* text = label._hint->Find("Label"))
                if (Text* t = text->GetComponentInChildren<Text>(true))
                    t->SetText(LocalizationManager::Localize(label._key));
    Show(_moveHint.Get(), !(_done & ProgressKeys::kHintMove), true);
    Show(_aimHint.Get(), !(_done & ProgressKeys::kHintAim), true);
    // Starts hidden even when still needed; Update brings it up once the drive button is active.
    Show(_driveHint.Get(), false, false);
}

void FirstRunHintsScript::Show(Object* hint, bool show, bool animate) {
    if (!hint)
        return;
    hint->SetActive(show);
    Object* thumb = hint->Find("Thumb");
    if (!thumb || !animate)
        return;
    TweenService& tweens = GetEngine().Tweens();
    // Runs when hiding too: the loop below never ends by itself, and showing a hint again must not
    // stack a second tween on the thumb.
    tweens.Kill(*thumb);
    auto* rect = thumb->GetComponent<RectTransform>();
    if (!show || !rect)
        return;
    // The ghost thumb pushes up from the stick's centre and back, over and over.
    rect->_anchoredPosition = {0, 0};
    // With Yoyo each pass reverses the last: 0 to 55 in 0.9 seconds, then back to 0 in another
    // 0.9.
    UiTweens::AnchorPosition(*rect, {0, kThumbTravel}, kThumbSeconds)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
}

void FirstRunHintsScript::Update() {
    if ((_done & ProgressKeys::kAllHints) == ProgressKeys::kAllHints)
        return;
    CheckStick(_moveStick.Get(), _movePushed, ProgressKeys::kHintMove);
    CheckStick(_aimStick.Get(), _aimPushed, ProgressKeys::kHintAim);
    if (!(_done & ProgressKeys::kHintDrive)) {
        const Object* controls = _drivingControls.Get();
        if (controls && controls->ActiveInHierarchy()) {
            // Active driving controls mean the player has got in, so the hint counts as learned
            // even if it was never displayed.
            MarkDone(ProgressKeys::kHintDrive);
            Show(_driveHint.Get(), false, false);
            return;
        }
        // "DRIVE" while the drive button is up, that is while the player stands beside it.
        const Object* button = _driveButton.Get();
        const bool beside = button && button->ActiveInHierarchy();
        // Acts only when the button's state changes, not on every frame.
        if (beside != _driveShown) {
            _driveShown = beside;
            Show(_driveHint.Get(), beside, false);
        }
    }
}

// Adds up the time a stick is held far enough out, and finishes its hint at kPushSeconds. Letting
// go pauses the count without resetting it, so several short pushes add up.
void FirstRunHintsScript::CheckStick(const Joystick* stick, float& pushed, int32_t bit) {
    if ((_done & bit) || !stick || !stick->IsHeld())
        return;
    const Vec2 value = stick->Value();
    // Measures distance from the centre, so diagonals count fairly: (0.2, 0.2) is about 0.28 and
    // too little, (0.3, 0.1) is about 0.32 and enough.
    if (std::sqrt(value.x * value.x + value.y * value.y) < kPushedValue)
        return;
    // Unscaled time, so a changed game speed does not alter how long the push takes.
    pushed += GetEngine().GetTime().UnscaledDeltaTime();
    if (pushed < kPushSeconds)
        return;
    MarkDone(bit);
    Show(bit == ProgressKeys::kHintMove ? _moveHint.Get() : _aimHint.Get(), false, true);
}

void FirstRunHintsScript::MarkDone(int32_t bit) {
    _done |= bit;
    ProgressStore& store = Progress();
    // Reads the stored value again and adds one bit, so bits outside the mask used in Start are
    // kept.
    store.Write(ProgressKeys::kHintsDone, store.Read(ProgressKeys::kHintsDone) | bit);
}

}  // namespace hh
