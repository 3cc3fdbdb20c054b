#pragma once

// What a game component includes to drive character rigs: animators and their parameters,
// clip events, the aim solver and the recoil kick.
//
// The controllers an animator's "_controller" names, and what they read:
//   "Player":    floats "Horizontal", "Vertical"; bools "IsAim", "IsMeleeAttacking", "IsSprint";
//                int "WeaponID" (3, the melee weapon, until another is taken); trigger
//                "ChangeWeapon".
//   "Zombie":    int "ZombieID" (odd: a running shamble); bools "IsMoving", "IsAttacking";
//                trigger "GetDamage". It climbs out of the ground on every activation, and each
//                attack cycle sends the event "Attack" as the blow lands.
//   "Bystander": int "npcAction": 0 rests; a pulse of 1 or more plays one action to its end.
//   "Runner":    no parameters; it runs on the spot (scenes that show a rig in motion).
#include "platform/animation/AimSolver.h"
#include "platform/animation/AnimationEventListener.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorParameters.h"
#include "platform/animation/Recoil.h"

namespace hh {

// Registers "Animator", "AimSolver" and "Recoil" for scene files.
void RegisterAnimationComponents();

}  // namespace hh
