/*
 * Turns the integer kNpcAction into one of four one-shot clips and idles otherwise. ChooseState
 * picks the state and EvaluateState poses its clip. A state travels as a plain index, so the enum
 * State and the order of kStates must agree.
 */
#include "enemies/BystanderAnimatorController.h"

#include <array>

#include "enemies/BystanderAnimatorParams.h"

namespace hh {

namespace {
using bystander_anim::kNpcAction;

constexpr std::array<AnimatorParamDecl, 1> kParameters = {{
    {kNpcAction, AnimatorParamType::Int, 0},
}};

constexpr std::array<AnimatorStateDesc, BystanderAnimatorController::kStateCount> kStates = {{
    {"Rest", 3.2f, true, 0.35f},
    {"Wave", 2.2f, false, 0.25f},
    {"LookAround", 3.0f, false, 0.3f},
    {"Stretch", 2.6f, false, 0.3f},
    {"Dance", 3.0f, false, 0.25f},
}};
}  // namespace

std::span<const AnimatorParamDecl> BystanderAnimatorController::Parameters() const {
    return kParameters;
}

std::span<const AnimatorStateDesc> BystanderAnimatorController::States(int) const {
    return kStates;
}

int BystanderAnimatorController::ChooseState(int, const AnimatorLayerStatus& now,
                                             AnimatorParameters& p) const {
    // An action under way ignores the parameter: a pulse of one frame is enough to start it, and a
    // later pulse cannot cut it short.
    if (now._state != kRest)
        return now._finished ? kRest : now._state;
    const int action = p.GetInteger(kNpcAction);
    if (action <= 0)
        return kRest;
    // Skips kRest and wraps over the four actions: 4 gives 1 + 3 % 4 = 4, kDance, and 5 gives 1 +
    // 4 % 4 = 1, kWave.
    return 1 + (action - 1) % (kStateCount - 1);
}

void BystanderAnimatorController::EvaluateState(int, int state, float phase,
                                                const AnimatorParameters&, Pose& pose) const {
    switch (state) {
        case kWave:
            clips::Wave(phase, pose);
            break;
        case kLookAround:
            clips::LookAround(phase, pose);
            break;
        case kStretch:
            clips::Stretch(phase, pose);
            break;
        case kDance:
            clips::Dance(phase, pose);
            break;
        default:
            clips::Idle(phase, pose);
            break;
    }
}

}  // namespace hh
