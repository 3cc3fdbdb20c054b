#pragma once

#include "platform/animation/Rig.h"

namespace hh::clips {

// The motions our characters are made of. They are computed, not keyed: each is a function of
// where it is in its cycle (0 to 1), so a rig of primitives moves without clip files. A clip
// writes only the bones it moves and leaves the rest of `p` as it found it.

// Standing, breathing; arms hang.
void Idle(float phase, Pose& p);
// Walking towards `direction` (the character's own x and z; forwards, backwards or sideways)
// with `amount` from 0 (standing) to 1 (a full stride).
void Stride(float phase, Vec2 direction, float amount, Pose& p);
// A forward run with long strides, pumping arms and a forward lean.
void Run(float phase, Pose& p);

// How a weapon is held to aim it: a pistol in both hands at arm's length, a long gun (a rifle,
// a shotgun) at the shoulder, a launcher on the right shoulder.
enum class AimGrip : uint8_t { Pistol, Shoulder, Launcher };
void AimStance(AimGrip grip, float phase, Pose& p);
void HoldStance(float phase, Pose& p);
void MeleeSwing(float phase, Pose& p);
// Additive: the arms drop and come back up with the new weapon.
void WeaponChange(float phase, Pose& add);

void ZombieIdle(float phase, Pose& p);
void ZombieShamble(float phase, bool running, Pose& p);
// Wind-up, a two-handed blow that lands at kZombieBlowAt of the cycle, and recovery.
inline constexpr float kZombieBlowAt = 0.5f;
void ZombieAttack(float phase, Pose& p);
// Rising out of the ground: the hips start below their rest height and come up.
void ZombieClimbOut(float phase, Pose& p);
// Additive: a flinch from a hit.
void Hurt(float phase, Pose& add);

void Wave(float phase, Pose& p);
void LookAround(float phase, Pose& p);
void Stretch(float phase, Pose& p);
void Dance(float phase, Pose& p);

}  // namespace hh::clips
