#pragma once

#include "platform/animation/AnimatorParameters.h"

namespace hh::player_anim {

// The parameters the player's animator is driven by: the controller declares them, the player's
// script sets them.
inline constexpr AnimatorParam kHorizontal("Horizontal");
inline constexpr AnimatorParam kVertical("Vertical");
inline constexpr AnimatorParam kIsAim("IsAim");
inline constexpr AnimatorParam kIsMeleeAttacking("IsMeleeAttacking");
inline constexpr AnimatorParam kIsSprint("IsSprint");
inline constexpr AnimatorParam kWeaponId("WeaponID");
inline constexpr AnimatorParam kChangeWeapon("ChangeWeapon");

// What "WeaponID" holds. Until the first weapon is taken the player counts as holding the melee
// weapon: aiming then swings empty hands instead of firing a gun that is not there.
enum WeaponId : int {
    kPistol = 1,
    kRifle = 2,
    kMeleeWeapon = 3,
    kRocketLauncher = 4,
    kShotgun = 5
};

}  // namespace hh::player_anim
