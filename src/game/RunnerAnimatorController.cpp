/*
 * Answers every layer and state with the same single Run entry and poses the rig from the given
 * phase.
 */
#include "game/RunnerAnimatorController.h"

#include <array>

namespace hh {

namespace {
// Run must stay at index 0, the state ChooseState returns.
constexpr std::array<AnimatorStateDesc, 1> kStates = {{{"Run", 1.0f / 1.45f, true, 0}}};
}

std::span<const AnimatorStateDesc> RunnerAnimatorController::States(int) const {
    return kStates;
}

void RunnerAnimatorController::EvaluateState(int, int, float phase, const AnimatorParameters&,
                                             Pose& pose) const {
    clips::Run(phase, pose);
}

}  // namespace hh
