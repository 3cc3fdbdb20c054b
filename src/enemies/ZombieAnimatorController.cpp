/*
 * Maps the zombie's animator parameters to one state on a single layer, with a flinch added on
 * top. ChooseState decides the state from the flags and EvaluateState poses its clip.
 * ReactionStarts and EvaluateReaction handle the flinch without changing the state, so a hit does
 * not break off a walk or an attack. States are plain indices, so the order of kStates must follow
 * the enum State.
 */
#include "enemies/ZombieAnimatorController.h"

#include <array>

#include "enemies/ZombieAnimatorParams.h"

namespace hh {

namespace {
using namespace zombie_anim;

constexpr std::array<AnimatorParamDecl, 4> kParameters = {{
    {kZombieId, AnimatorParamType::Int, 0},
    {kIsMoving, AnimatorParamType::Bool, 0},
    {kIsAttacking, AnimatorParamType::Bool, 0},
    {kGetDamage, AnimatorParamType::Trigger, 0},
}};

// The zombie's blow hangs on this event: OnAnimationEvent compares the name with the same
// kBlowEvent and then calls Attack.
constexpr std::array<AnimationEventDesc, 1> kAttackEvents = {{
    {clips::kZombieBlowAt, ZombieAnimatorController::kBlowEvent},
}};

// The climb is a little shorter than the time the zombie stands still after it spawns, so it
// is already on its feet when it starts to walk.
constexpr std::array<AnimatorStateDesc, 5> kStates = {{
    {"ClimbOut", 1.9f, false, 0},
    {"Idle", 2.6f, true, 0.3f},
    {"Walk", 1.4f, true, 0.25f},
    {"Run", 0.75f, true, 0.2f},
    {"Attack", 1.1f, true, 0.25f, kAttackEvents},
}};
}  // namespace

std::span<const AnimatorParamDecl> ZombieAnimatorController::Parameters() const {
    return kParameters;
}

std::span<const AnimatorStateDesc> ZombieAnimatorController::States(int) const {
    return kStates;
}

int ZombieAnimatorController::ChooseState(int, const AnimatorLayerStatus& now,
                                          AnimatorParameters& p) const {
    // The climb outranks the flags until it has finished, so an attack or a move flagged early has
    // to wait.
    if (now._state == kClimbOut && !now._finished)
        return kClimbOut;
    // Tested before kIsMoving, so a zombie that still has some velocity attacks instead of
    // walking.
    if (p.GetBool(kIsAttacking))
        return kAttack;
    // The lowest bit picks the gait: id 2 walks, id 3 runs.
    if (p.GetBool(kIsMoving))
        return (p.GetInteger(kZombieId) & 1) ? kRun : kWalk;
    return kIdle;
}

void ZombieAnimatorController::EvaluateState(int, int state, float phase, const AnimatorParameters&,
                                             Pose& pose) const {
    switch (state) {
        case kClimbOut:
            clips::ZombieClimbOut(phase, pose);
            break;
        case kIdle:
            clips::ZombieIdle(phase, pose);
            break;
        case kWalk:
            clips::ZombieShamble(phase, false, pose);
            break;
        case kRun:
            clips::ZombieShamble(phase, true, pose);
            break;
        case kAttack:
            clips::ZombieAttack(phase, pose);
            break;
        default:
            break;
    }
}

// Consuming the trigger clears it, so a hit makes the zombie flinch once and not on each later
// check.
bool ZombieAnimatorController::ReactionStarts(int, AnimatorParameters& p) const {
    return p.ConsumeTrigger(kGetDamage);
}

void ZombieAnimatorController::EvaluateReaction(int, float phase, Pose& add) const {
    clips::Hurt(phase, add);
}

}  // namespace hh
