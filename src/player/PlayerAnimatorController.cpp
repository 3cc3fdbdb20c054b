/*
 * Turns the player's animator parameters into poses on two layers: layer 0 walks or runs, the
 * other holds, aims or swings the weapon. ChooseState picks a state from the parameters, StateRate
 * gives its speed, and EvaluateState writes the matching clip into the pose. Nothing is remembered
 * here: the methods work from their arguments and the constant tables.
 */
#include "player/PlayerAnimatorController.h"

#include <array>

#include "player/PlayerAnimatorParams.h"

namespace hh {

namespace {
using namespace player_anim;

constexpr std::array<AnimatorParamDecl, 7> kParameters = {{
    {kHorizontal, AnimatorParamType::Float, 0},
    {kVertical, AnimatorParamType::Float, 0},
    {kIsAim, AnimatorParamType::Bool, 0},
    {kIsMeleeAttacking, AnimatorParamType::Bool, 0},
    {kIsSprint, AnimatorParamType::Bool, 0},
    {kWeaponId, AnimatorParamType::Int, float(kMeleeWeapon)},
    {kChangeWeapon, AnimatorParamType::Trigger, 0},
}};

// Move's cycle is one stride; its rate is the cadence, so a slow walk takes slow steps and
// standing still leaves a slow breath.
constexpr std::array<AnimatorStateDesc, 2> kLower = {{
    {"Move", 1.0f, true, 0.25f},
    {"Sprint", 1.0f / 1.45f, true, 0.2f},
}};
// The rows stand in the order of UpperState, as those of kLower follow LowerState. ChooseState
// answers with these enum values, so a table and its enum must be reordered together.
constexpr std::array<AnimatorStateDesc, 6> kUpper = {{
    {"Free", 1, true, 0.2f},
    {"Hold", 3, true, 0.2f},
    {"AimPistol", 3, true, 0.12f},
    {"AimRifle", 3, true, 0.12f},
    {"AimLauncher", 3, true, 0.15f},
    {"Melee", 0.6f, true, 0.1f},
}};

Vec2 MoveInput(const AnimatorParameters& p) {
    return Vec2(p.GetFloat(kHorizontal), p.GetFloat(kVertical));
}
}  // namespace

std::span<const AnimatorParamDecl> PlayerAnimatorController::Parameters() const {
    return kParameters;
}

std::span<const AnimatorStateDesc> PlayerAnimatorController::States(int layer) const {
    if (layer == 0)
        return kLower;
    return kUpper;
}

int PlayerAnimatorController::ChooseState(int layer, const AnimatorLayerStatus& now,
                                          AnimatorParameters& p) const {
    if (layer == 0)
        return p.GetBool(kIsSprint) ? kSprint : kMove;
    // With the melee weapon only IsMeleeAttacking decides; IsAim is not read.
    const int weapon = p.GetInteger(kWeaponId);
    if (weapon == kMeleeWeapon)
        return p.GetBool(kIsMeleeAttacking) ? kMelee : kFree;
    const bool aiming = p.GetBool(kIsAim);
    switch (weapon) {
        case kPistol:
            return aiming ? kAimPistol : kHold;
        // The shotgun shares the rifle's stance: weapon 5 while aiming gives kAimRifle, just as
        // weapon 2 does.
        case kRifle:
        case kShotgun:
            return aiming ? kAimRifle : kHold;
        case kRocketLauncher:
            return aiming ? kAimLauncher : kHold;
        default:
            // An ID outside the list, such as 0, leaves the arms free.
            return kFree;
    }
}

float PlayerAnimatorController::StateRate(int layer, int state, const AnimatorParameters& p) const {
    if (layer != 0 || state != kMove)
        return 1;
    // An input of (0.3, 0.4) has length 0.5 and gives 0.33 + 0.67 * 0.5 = 0.665. The clamp holds a
    // full diagonal (1, 1), length 1.41, at rate 1.
    const float amount = math::Clamp01(glm::length(MoveInput(p)));
    return 0.33f + (1.0f - 0.33f) * amount;
}

void PlayerAnimatorController::EvaluateState(int layer, int state, float phase,
                                             const AnimatorParameters& p, Pose& pose) const {
    if (layer == 0) {
        if (state == kSprint) {
            clips::Run(phase, pose);
        } else {
            const Vec2 input = MoveInput(p);
            clips::Stride(phase, input, glm::length(input), pose);
        }
        return;
    }
    switch (state) {
        case kHold:
            clips::HoldStance(phase, pose);
            break;
        case kAimPistol:
            clips::AimStance(clips::AimGrip::Pistol, phase, pose);
            break;
        case kAimRifle:
            clips::AimStance(clips::AimGrip::Shoulder, phase, pose);
            break;
        case kAimLauncher:
            clips::AimStance(clips::AimGrip::Launcher, phase, pose);
            break;
        case kMelee:
            clips::MeleeSwing(phase, pose);
            break;
        // kFree lands here and leaves the pose as it was passed in.
        default:
            break;
    }
}

bool PlayerAnimatorController::ReactionStarts(int reaction, AnimatorParameters& p) const {
    // The trigger is consumed, not just read, so one weapon change starts the motion once.
    return p.ConsumeTrigger(kChangeWeapon);
}

void PlayerAnimatorController::EvaluateReaction(int reaction, float phase, Pose& add) const {
    clips::WeaponChange(phase, add);
}

}  // namespace hh
