#pragma once

// What a game component includes to drive character rigs: animators and their parameters,
// the controllers and procedural clips characters are made of, clip events, the aim solver and
// the recoil kick. The platform knows no character: each game folder writes the controllers of
// its own and registers them (AnimatorControllerRegistry) for scene files to name.
#include "platform/animation/AimSolver.h"
#include "platform/animation/AnimationEventListener.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorControllerRegistry.h"
#include "platform/animation/AnimatorParameters.h"
#include "platform/animation/ProceduralClips.h"
#include "platform/animation/Recoil.h"

namespace hh {

// Registers "Animator", "AimSolver" and "Recoil" for scene files.
void RegisterAnimationComponents();

}  // namespace hh
