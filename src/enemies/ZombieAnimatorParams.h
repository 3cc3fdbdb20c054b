#pragma once

#include "platform/animation/AnimatorParameters.h"

namespace hh::zombie_anim {

// The parameters a zombie's animator is driven by: the controller declares them, the zombie's
// scripts set them.
inline constexpr AnimatorParam kZombieId("ZombieID");
inline constexpr AnimatorParam kIsMoving("IsMoving");
inline constexpr AnimatorParam kIsAttacking("IsAttacking");
inline constexpr AnimatorParam kGetDamage("GetDamage");

}  // namespace hh::zombie_anim
