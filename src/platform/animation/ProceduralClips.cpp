/*
 * Computes character poses from sines and smoothed ramps over a phase from 0 to 1. The gaits share
 * Step, which turns a set of amplitudes into leg, arm, hip and spine turns; Wave, LookAround and
 * Stretch begin with Idle and then replace some of its bones. A later write to a bone replaces the
 * earlier one, so these base calls have to come first. No state is kept between calls: the result
 * depends on the arguments and on what the caller's Pose already held. WeaponChange and Hurt
 * produce offsets to lay over another pose with Pose::AddOnTop.
 */
#include "platform/animation/ProceduralClips.h"

#include <algorithm>
#include <cmath>

namespace hh::clips {

namespace {
using namespace rig;

constexpr float kTwoPi = 2.0f * math::kPi;

// Limbs hang along -y and the rig faces +z: a negative pitch swings a limb forwards and a
// positive one leans the chest forwards; a positive roll moves a hanging limb towards +x.
Quat Pitch(float degrees) {
    return math::AngleAxis(degrees, Vec3(1, 0, 0));
}
Quat Yaw(float degrees) {
    return math::AngleAxis(degrees, Vec3(0, 1, 0));
}
Quat Roll(float degrees) {
    return math::AngleAxis(degrees, Vec3(0, 0, 1));
}

// An S-curve with zero slope at both ends: 0.25 gives about 0.156. The clamp lets callers pass
// ramps that run outside 0 to 1, so (phase - 0.3) / 0.22 gives 0 before phase 0.3 and 1 after
// 0.52.
float Smooth(float t) {
    t = math::Clamp01(t);
    return t * t * (3 - 2 * t);
}
// 0 -> 1 -> 0 over the cycle, smooth at both ends.
float Bump(float t) {
    return std::sin(math::kPi * math::Clamp01(t));
}

// Amplitudes of one gait: angles in degrees, except _bob, which is a length taken off the hips'
// height. Gaits are initialised by position, so the order of the fields must not change.
struct Gait {
    float _legSwing, _knee, _armSwing, _elbow, _lean, _bob, _hipYaw;
};

// One gait cycle: the left leg leads in the first half, the right in the second; each arm
// swings with the opposite leg; the hips dip twice a cycle, when the legs are furthest apart.
void Step(const Gait& g, float phase, Vec2 direction, Pose& p) {
    // For a forward kWalk at phase 0, s is 0 and c is 1: the left thigh passes the vertical with
    // its knee at its fullest bend, 4 + 40 = 44 degrees. At phase 0.25, s is 1: the left leg is 26
    // degrees forwards, the right 26 degrees back, and the hips are 0.04 lower.
    const float a = phase * kTwoPi;
    const float s = std::sin(a);
    const float c = std::cos(a);
    const float len = glm::length(direction);
    // A direction of nearly zero length counts as forwards, which avoids a division by zero.
    const Vec2 d = len > 1e-4f ? direction / len : Vec2(0, 1);
    // The axis that carries a hanging foot towards d.
    const Vec3 swingAxis(-d.y, 0, d.x);
    // The absolute value makes walking backwards lift the knees and swing the arms as much as
    // walking forwards; only sideways movement reduces them, the knee to 0.45 and the arms to 0.35
    // of their range.
    const float forwardness = std::abs(d.y);
    p._rotations[kUpperLegL] = math::AngleAxis(g._legSwing * s, swingAxis);
    p._rotations[kUpperLegR] = math::AngleAxis(-g._legSwing * s, swingAxis);
    // The knee folds while its leg swings through; a side step lifts the foot less.
    const float knee = g._knee * (0.45f + 0.55f * forwardness);
    p._rotations[kLowerLegL] = Pitch(4 + knee * std::max(0.0f, c));
    p._rotations[kLowerLegR] = Pitch(4 + knee * std::max(0.0f, -c));
    const float arm = g._armSwing * (0.35f + 0.65f * forwardness);
    p._rotations[kUpperArmL] = Pitch(arm * s) * Roll(-6);
    p._rotations[kUpperArmR] = Pitch(-arm * s) * Roll(6);
    p._rotations[kLowerArmL] = Pitch(-g._elbow - 0.3f * g._elbow * s);
    p._rotations[kLowerArmR] = Pitch(-g._elbow + 0.3f * g._elbow * s);
    // Hips, chest and head yaw by 1, -2 and 1 times the same angle. The sum is zero, so with each
    // bone riding on the one before, the shoulders turn against the hips while the head keeps
    // facing ahead.
    p._rotations[kHips] = Yaw(g._hipYaw * s * forwardness);
    p._rotations[kChest] = Pitch(g._lean * d.y) * Yaw(-2 * g._hipYaw * s * forwardness);
    p._rotations[kHead] = Pitch(-0.6f * g._lean * d.y) * Yaw(g._hipYaw * s * forwardness);
    // Squaring s gives the two dips per cycle, at phases 0.25 and 0.75. The sideways sway appears
    // only as the direction turns away from straight forwards or backwards.
    p._hipsOffset = Vec3(0.015f * s * (1 - forwardness), -g._bob * s * s, 0);
}

constexpr Gait kWalk{26, 40, 24, 18, 4, 0.04f, 6};
constexpr Gait kRun{46, 85, 48, 80, 13, 0.08f, 9};

void WriteBlend(const Pose& from, const Pose& to, float t, Pose& out) {
    Pose::Blend(from, to, t, out);
}
}  // namespace

// Each arm, leg and spine bone used by Step is written here too, even the hips at rest, so that no
// turn left in p by an earlier gait survives.
void Idle(float phase, Pose& p) {
    const float b = std::sin(phase * kTwoPi);
    p._rotations[kHips] = Quat(1, 0, 0, 0);
    p._rotations[kChest] = Pitch(1.5f * b);
    // The yaw runs at half the breathing rate: over phase 0 to 1 it goes from 0 to 3 degrees and
    // back to 0.
    p._rotations[kHead] = Pitch(-1.0f * b) * Yaw(3 * std::sin(phase * kTwoPi * 0.5f));
    p._rotations[kUpperArmL] = Roll(-5 - 1.5f * b) * Pitch(-3);
    p._rotations[kUpperArmR] = Roll(5 + 1.5f * b) * Pitch(-3);
    p._rotations[kLowerArmL] = Pitch(-12);
    p._rotations[kLowerArmR] = Pitch(-12);
    p._rotations[kUpperLegL] = Roll(-2);
    p._rotations[kUpperLegR] = Roll(2);
    p._rotations[kLowerLegL] = Pitch(3);
    p._rotations[kLowerLegR] = Pitch(3);
    // Adding 1 to b keeps the hips between 0.01 below their rest height and the rest height
    // itself, never above it.
    p._hipsOffset = Vec3(0, -0.005f * (1 + b), 0);
}

void Stride(float phase, Vec2 direction, float amount, Pose& p) {
    amount = math::Clamp01(amount);
    // Both poses start as copies of p, so a bone that neither motion writes is blended with itself
    // and stays as it was. With amount 0.5 at phase 0.25, going forwards, the hips' heights -0.01
    // and -0.04 blend to -0.025.
    Pose idle = p, walk = p;
    Idle(phase, idle);
    Step(kWalk, phase, direction, walk);
    WriteBlend(idle, walk, amount, p);
}

void Run(float phase, Pose& p) {
    Step(kRun, phase, Vec2(0, 1), p);
    // A short flight: the body rises between footfalls instead of only dipping.
    const float s = std::sin(phase * kTwoPi);
    // Replaces the height that Step wrote, so it has to follow that call. The hips are 0.05 above
    // rest at phase 0 and 0.08 below it at phase 0.25.
    p._hipsOffset.y = 0.05f * std::abs(std::cos(phase * kTwoPi)) - kRun._bob * s * s;
}

// Writes only the arms and the head, so it can go over a pose whose legs keep walking. The phase
// adds a sway of at most 0.8 degrees to the upper arms.
void AimStance(AimGrip grip, float phase, Pose& p) {
    const float b = 0.8f * std::sin(phase * kTwoPi);
    switch (grip) {
        case AimGrip::Pistol:  // both hands forward
            // In these products the rightmost turn acts first: the pitch raises the hanging arm
            // nearly level, then the yaw swings it sideways. The two arms yaw in opposite
            // directions, which turns them towards each other.
            p._rotations[kUpperArmR] = Yaw(-12) * Pitch(-86 + b);
            p._rotations[kLowerArmR] = Pitch(-4);
            p._rotations[kUpperArmL] = Yaw(22) * Pitch(-80 + b);
            p._rotations[kLowerArmL] = Pitch(-14);
            p._rotations[kHead] = Pitch(3);
            break;
        case AimGrip::Launcher:
            p._rotations[kUpperArmR] = Yaw(-10) * Pitch(-38 + b) * Roll(12);
            p._rotations[kLowerArmR] = Pitch(-105);
            p._rotations[kUpperArmL] = Yaw(28) * Pitch(-72 + b);
            p._rotations[kLowerArmL] = Pitch(-58);
            p._rotations[kHead] = Pitch(6) * Roll(-8);
            break;
        case AimGrip::Shoulder:
            p._rotations[kUpperArmR] = Yaw(-8) * Pitch(-62 + b) * Roll(18);
            p._rotations[kLowerArmR] = Pitch(-78);
            p._rotations[kUpperArmL] = Yaw(30) * Pitch(-78 + b);
            p._rotations[kLowerArmL] = Pitch(-24);
            p._rotations[kHead] = Pitch(7) * Roll(-5);
            break;
    }
}

// Touches the arms alone; breathing moves the upper arms by 2 degrees either way, the right one
// between -24 and -20.
void HoldStance(float phase, Pose& p) {
    const float b = std::sin(phase * kTwoPi);
    p._rotations[kUpperArmR] = Pitch(-22 + 2 * b) * Roll(8);
    p._rotations[kLowerArmR] = Pitch(-50);
    p._rotations[kUpperArmL] = Yaw(15) * Pitch(-18 + 2 * b);
    p._rotations[kLowerArmL] = Pitch(-55);
}

void MeleeSwing(float phase, Pose& p) {
    // Wind up high on the right, strike across to the left, recover.
    const float windUp = Smooth(phase / 0.3f);
    const float strike = Smooth((phase - 0.3f) / 0.22f);
    const float recover = Smooth((phase - 0.6f) / 0.4f);
    const float raise = windUp * (1 - strike);
    const float across = strike * (1 - recover);
    p._rotations[kUpperArmR] =
        Yaw(-50 * across) * Pitch(-40 - 110 * raise - 50 * across) * Roll(25 * raise);
    p._rotations[kLowerArmR] = Pitch(-30 - 50 * raise);
    p._rotations[kUpperArmL] = Pitch(-25 + 15 * across) * Roll(-12);
    p._rotations[kLowerArmL] = Pitch(-60);
    p._rotations[kChest] = Yaw(30 * raise - 40 * across) * Pitch(4 + 10 * across);
    // The head takes back half of the chest's yaw, -15 against 30 and 20 against -40, so that it
    // follows the body less.
    p._rotations[kHead] = Yaw(-15 * raise + 20 * across);
}

// Only some bones are written, so add should start as a fresh Pose, whose identity turns add
// nothing. A right arm aiming at pitch -86 comes down to -46 at phase 0.5 with full weight; at
// both ends the offset vanishes, so the layer comes and goes without a jump.
void WeaponChange(float phase, Pose& add) {
    const float k = Bump(phase);
    add._rotations[kUpperArmL] = Pitch(35 * k);
    add._rotations[kUpperArmR] = Pitch(40 * k);
    add._rotations[kLowerArmL] = Pitch(-25 * k);
    add._rotations[kLowerArmR] = Pitch(-35 * k);
    add._rotations[kChest] = Pitch(8 * k);
    add._rotations[kHead] = Pitch(12 * k);
}

void ZombieIdle(float phase, Pose& p) {
    // The sine and cosine are a quarter cycle apart, so the chest circles instead of rocking along
    // one line. The hips are lowest, at -0.04, when the chest leans furthest forwards, at 17
    // degrees.
    const float s = std::sin(phase * kTwoPi);
    const float c = std::cos(phase * kTwoPi);
    p._rotations[kChest] = Pitch(14 + 3 * c) * Roll(4 * s);
    p._rotations[kHead] = Roll(16 + 6 * s) * Pitch(12);
    p._rotations[kUpperArmL] = Pitch(-22 + 4 * s) * Roll(-6);
    p._rotations[kUpperArmR] = Pitch(-14 - 4 * s) * Roll(8);
    p._rotations[kLowerArmL] = Pitch(-20);
    p._rotations[kLowerArmR] = Pitch(-30);
    p._rotations[kUpperLegL] = Pitch(-6);
    p._rotations[kUpperLegR] = Pitch(8) * Roll(4);
    p._rotations[kLowerLegL] = Pitch(10);
    p._rotations[kLowerLegR] = Pitch(6);
    p._hipsOffset = Vec3(0.02f * s, -0.03f - 0.01f * c, 0);
}

void ZombieShamble(float phase, bool running, Pose& p) {
    const float s = std::sin(phase * kTwoPi);
    if (running) {
        // The arm, elbow and lean amplitudes are zero because the arms, chest and head are
        // overwritten below; Step supplies the legs, the hips' yaw and the dip.
        Step({38, 70, 0, 0, 0, 0.07f, 10}, phase, Vec2(0, 1), p);
        // Arms thrown forwards, flailing out of step.
        p._rotations[kUpperArmL] = Pitch(-70 + 25 * s) * Roll(-12);
        p._rotations[kUpperArmR] = Pitch(-80 - 25 * s) * Roll(12);
        p._rotations[kLowerArmL] = Pitch(-25);
        p._rotations[kLowerArmR] = Pitch(-15);
        p._rotations[kChest] = Pitch(26) * Roll(6 * s);
        p._rotations[kHead] = Pitch(-12) * Roll(10);
        return;
    }
    Step({20, 30, 0, 0, 0, 0.05f, 8}, phase, Vec2(0, 1), p);
    // The right leg drags: a shorter, stiffer swing than the left.
    p._rotations[kUpperLegR] = Pitch(10 * s);
    // The right knee bends to at most 16 degrees, where Step would have bent it to 34.
    p._rotations[kLowerLegR] = Pitch(6 + 10 * std::max(0.0f, -std::cos(phase * kTwoPi)));
    p._rotations[kUpperArmL] = Pitch(-76 + 6 * s) * Roll(-8);
    p._rotations[kUpperArmR] = Pitch(-84 - 6 * s) * Roll(8);
    p._rotations[kLowerArmL] = Pitch(-10);
    p._rotations[kLowerArmR] = Pitch(-18);
    p._rotations[kChest] = Pitch(16) * Roll(6 * s);
    p._rotations[kHead] = Roll(14 - 4 * s) * Pitch(8);
    // Only x is replaced, so the dip that Step put into y stays.
    p._hipsOffset.x = 0.03f * s;
}

void ZombieAttack(float phase, Pose& p) {
    // Reaching (0), arms up and leaning back (0.4), slammed down at the blow, back to reaching.
    const float up = Smooth(phase / 0.4f);
    // The slam fills the time from 0.4 to kZombieBlowAt, so that constant has to stay above 0.4 or
    // the divisor becomes zero or negative. The arms' pitch runs from -70 to -160 at phase 0.4,
    // -30 at 0.5, and back to -70 at the end; the chest's lean goes 10, -12, 34, 10.
    const float slam = Smooth((phase - 0.4f) / (kZombieBlowAt - 0.4f));
    const float recover = Smooth((phase - 0.65f) / 0.35f);
    const float arm = -70 - 90 * up * (1 - slam) + 40 * slam * (1 - recover);
    const float lean = 10 - 22 * up * (1 - slam) + 24 * slam * (1 - recover);
    p._rotations[kUpperArmL] = Pitch(arm) * Roll(-10);
    p._rotations[kUpperArmR] = Pitch(arm) * Roll(10);
    p._rotations[kLowerArmL] = Pitch(-30 * up * (1 - slam) - 10);
    p._rotations[kLowerArmR] = Pitch(-30 * up * (1 - slam) - 10);
    p._rotations[kChest] = Pitch(lean);
    p._rotations[kHead] = Pitch(8 - 0.4f * lean) * Roll(10);
    p._rotations[kUpperLegL] = Pitch(-14);
    p._rotations[kUpperLegR] = Pitch(12);
    p._rotations[kLowerLegL] = Pitch(16 + 8 * slam * (1 - recover));
    p._rotations[kLowerLegR] = Pitch(8);
    p._hipsOffset = Vec3(0, -0.04f - 0.05f * slam * (1 - recover), 0);
}

void ZombieClimbOut(float phase, Pose& p) {
    // u and low always add up to 1, so each angle slides from its buried value to its standing
    // one. The pitches reached at the end are the middle values of ZombieIdle, such as -22 and -14
    // for the upper arms; change them together to keep the hand-over small.
    const float u = Smooth(phase);
    const float low = 1 - u;
    // The factor is in radians, giving a little over two clawing swings, which fade out as low
    // falls to 0.
    const float claw = std::sin(phase * 14.0f);
    p._hipsOffset = Vec3(0, -1.1f * low, 0.15f * low);
    p._rotations[kUpperArmL] = Pitch(-150 * low - 22 * u + 18 * claw * low) * Roll(-10);
    p._rotations[kUpperArmR] = Pitch(-150 * low - 14 * u - 18 * claw * low) * Roll(10);
    p._rotations[kLowerArmL] = Pitch(-35 * low - 20 * u);
    p._rotations[kLowerArmR] = Pitch(-35 * low - 30 * u);
    p._rotations[kChest] = Pitch(40 * low + 14 * u) * Roll(8 * claw * low);
    p._rotations[kHead] = Pitch(-25 * low + 12 * u) * Roll(16 * u);
    p._rotations[kUpperLegL] = Pitch(-70 * low - 6 * u);
    p._rotations[kUpperLegR] = Pitch(-40 * low + 8 * u);
    p._rotations[kLowerLegL] = Pitch(100 * low + 10 * u);
    p._rotations[kLowerLegR] = Pitch(70 * low + 6 * u);
}

// Like WeaponChange, this expects a fresh Pose in add. The peak is at phase 0.5, with the chest 20
// degrees back, the arms out to the sides and the hips pushed back along -z.
void Hurt(float phase, Pose& add) {
    const float k = Bump(phase);
    add._rotations[kChest] = Pitch(-20 * k);
    add._rotations[kHead] = Pitch(-22 * k);
    add._rotations[kUpperArmL] = Roll(-22 * k);
    add._rotations[kUpperArmR] = Roll(22 * k);
    add._hipsOffset = Vec3(0, 0, -0.05f * k);
}

void Wave(float phase, Pose& p) {
    Idle(phase * 0.7f, p);
    // Rises until 0.2, holds, and falls from 0.8, so the arm goes from 5 to 145 degrees and back
    // while the forearm swings six times.
    const float up = Smooth(phase / 0.2f) * (1 - Smooth((phase - 0.8f) / 0.2f));
    p._rotations[kUpperArmR] = Roll(5 + 140 * up);
    p._rotations[kLowerArmR] = Roll(30 * up * std::sin(phase * 6.0f * kTwoPi));
    p._rotations[kHead] = Roll(6 * up);
}

void LookAround(float phase, Pose& p) {
    Idle(phase, p);
    const float s = std::sin(phase * kTwoPi);
    // The absolute value tips the head back on both sides. At phase 0.25 the head's 55 degrees
    // come on top of the chest's 16.
    p._rotations[kHead] = Yaw(55 * s) * Pitch(-4 * std::abs(s));
    p._rotations[kChest] = Yaw(16 * s);
}

void Stretch(float phase, Pose& p) {
    Idle(phase, p);
    const float up = Smooth(phase / 0.3f) * (1 - Smooth((phase - 0.7f) / 0.3f));
    p._rotations[kUpperArmL] = Roll(-5 - 160 * up);
    p._rotations[kUpperArmR] = Roll(5 + 160 * up);
    // The elbows straighten as the arms rise: -12 degrees at rest, 0 at full stretch.
    p._rotations[kLowerArmL] = Pitch(-12 * (1 - up));
    p._rotations[kLowerArmR] = Pitch(-12 * (1 - up));
    p._rotations[kChest] = Pitch(-10 * up);
    p._rotations[kHead] = Pitch(-18 * up);
    p._hipsOffset.y = 0.02f * up;
}

void Dance(float phase, Pose& p) {
    const float a = phase * 6.0f * kTwoPi;  // six beats in the clip
    const float s = std::sin(a);
    const float c = std::cos(a);
    // The absolute value makes the hips dip twice in each sine cycle, once for each raised leg.
    p._hipsOffset = Vec3(0.05f * c, -0.06f * std::abs(s), 0);
    p._rotations[kHips] = Yaw(12 * c);
    p._rotations[kUpperArmL] = Roll(-40 - 60 * std::max(0.0f, s)) * Pitch(-30);
    p._rotations[kUpperArmR] = Roll(40 + 60 * std::max(0.0f, -s)) * Pitch(-30);
    p._rotations[kLowerArmL] = Pitch(-70);
    p._rotations[kLowerArmR] = Pitch(-70);
    p._rotations[kChest] = Yaw(-18 * c);
    p._rotations[kHead] = Roll(10 * s);
    // The clamped sine lets one side move at a time: the left leg and arm rise while s is
    // positive, the right ones while it is negative.
    p._rotations[kUpperLegL] = Pitch(-20 * std::max(0.0f, s));
    p._rotations[kLowerLegL] = Pitch(35 * std::max(0.0f, s));
    p._rotations[kUpperLegR] = Pitch(-20 * std::max(0.0f, -s));
    p._rotations[kLowerLegR] = Pitch(35 * std::max(0.0f, -s));
}

}  // namespace hh::clips
