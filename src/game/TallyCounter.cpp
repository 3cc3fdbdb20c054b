/*
 * Moves a figure from its previous value to a new total with a linear tween, while a routine polls
 * that figure and answers each change with a sound, an icon pulse and a new label. The tween
 * writes `_tallyCounter` and the loop reads it, so one counter can run only one count at a time.
 */
#include "game/TallyCounter.h"

#include <cmath>

#include "game/GameManagerScript.h"
#include "platform/input/Input.h"

namespace hh {

namespace {
// Animations of the icon pulses and of the counter carry these ids, so a pass can finish the
// last pulse and a tap can stop the counter.
constexpr HandleRegistry::Id kPulseId = TweenService::OwnId(1);
constexpr HandleRegistry::Id kCounterId = TweenService::OwnId(2);
constexpr float kSecondsPerKill = 0.15f;
constexpr Vec2 kPulseSize{85, 85};
}  // namespace

Routine TallyCounter::CountUp(Def def) {
    const int total = def._total;
    // `_previous` is read without a check, so it must point to a count that outlives the routine.
    const int previous = *def._previous;
    // Nothing new to count: no tick and no label change, just the same closing pause.
    if (total == previous) {
        co_await WaitForSecondsRealtime{0.5f};
        co_return;
    }
    Text* label = def._label;
    Object* icon = def._icon;
    TweenService& tweens = _game.GetEngine().Tweens();
    _tallyCounter = previous;
    // The time grows with the kills to count: from 4 to 10 takes 6 * 0.15 = 0.9 seconds.
    tweens
        .To(_game.RegistryId(), float(previous), float(total),
            float(total - previous) * kSecondsPerKill,
            [this](float value) { _tallyCounter = int(std::lround(value)); })
        .SetEase(Ease::Linear)
        .SetId(kCounterId);
    int shown = previous;
    // `last` is set only in the pass that shows the total, so the loop cannot end before the label
    // has it. If the figure jumps by several between passes, they share one tick.
    for (bool last = false; !last;) {
        if (_tallyCounter != shown) {
            last = _tallyCounter == total;
            // Finished rather than cut off: a pulse goes out and back, so its end is the icon's
            // resting size and colour, and the next one starts from there.
            tweens.Kill(kPulseId, true);
            _game.PlayClip(def._tick);
            if (icon)
                PulseIcon(*icon, def);
            shown = _tallyCounter;
            if (label)
                label->SetText(std::to_string(shown));
        }
        const InputSystem* input = _game.GetEngine().Server<InputSystem>();
        if (!last && input && input->PointerDown()) {
            // A tap shows the total at the next pass.
            _tallyCounter = total;
            // Dropped without finishing; left running, the tween would overwrite the total with
            // its own lower figure.
            tweens.Kill(kCounterId, false);
        }
        if (last)
            break;
        if (def._everyFrame)
            co_await WaitForNextFrame{};
        else
            co_await WaitForSecondsRealtime{0.01f};
    }
    *def._previous = total;
    co_await WaitForSecondsRealtime{0.5f};
}

void TallyCounter::PulseIcon(Object& icon, const Def& def) {
    if (RectTransform* rect = icon.GetComponent<RectTransform>())
        UiTweens::Size(*rect, kPulseSize, def._pulseTime)
            .SetLoops(2, LoopType::Yoyo)
            .SetId(kPulseId);
    if (Image* image = icon.GetComponent<Image>())
        UiTweens::Colour(*image, def._pulseColor, def._pulseTime)
            .SetLoops(2, LoopType::Yoyo)
            .SetId(kPulseId);
}

}  // namespace hh
