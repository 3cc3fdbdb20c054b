#pragma once

// What a game component includes to drive character rigs: animators and their parameters,
// clip events, the aim solver and the recoil kick.
#include "platform/animation/AimSolver.h"
#include "platform/animation/AnimationEventListener.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorParameters.h"
#include "platform/animation/Recoil.h"

namespace hh {

// Registers "Animator", "AimSolver" and "Recoil" for scene files.
void RegisterAnimationComponents();

}  // namespace hh
