/*
 * Converts rotations to and from readable forms and moves values towards a target step by step.
 * ToEuler and LookRotation handle the directions where the usual formula breaks down.
 * SmoothDampAngle builds on DeltaAngle to take the short way round, whereas MoveTowards treats its
 * values as plain numbers and does not wrap.
 */
#include "platform/core/Math.h"

#include <cmath>

namespace hh::math {

static float Wrap360(float degrees) {
    // fmod keeps the sign of its input, so -30 stays -30 and needs the added turn to become 330.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0)
        d += 360.0f;
    return d;
}

Vec3 ToEuler(const Quat& q) {
    // Inverse of FromEuler (yaw * pitch * roll).
    const Mat4 m = glm::mat4_cast(q);
    // GLM indexes by column, then row: this is the y part of the turned z axis, which is minus the
    // sine of pitch.
    const float sinPitch = -m[2][1];
    float pitch, yaw, roll;
    // Near straight up or down, yaw and roll turn about the same axis and cannot be told apart, so
    // yaw takes the whole turn. Pitch beyond about 89.2 degrees snaps to 90.
    if (std::abs(sinPitch) > 0.9999f) {
        pitch = std::copysign(kPi / 2, sinPitch);
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    } else {
        pitch = std::asin(sinPitch);
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    }
    return {Wrap360(pitch * kRad2Deg), Wrap360(yaw * kRad2Deg), Wrap360(roll * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::dot(forward, forward) < 1e-12f)
        return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // `forward` runs along `up`, so the cross product has no direction. The z axis stands in, then
    // x if `forward` lies along z too.
    if (glm::dot(r, r) < 1e-12f)
        r = glm::cross(Vec3(0, 0, 1), f);
    if (glm::dot(r, r) < 1e-12f)
        r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float DeltaAngle(float a, float b) {
    // From 350 to 10 the raw difference is -340, which becomes 20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    if (d <= -180.0f)
        d += 360.0f;
    return d;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime) {
    // The goal is unwrapped next to `current`: from 350 towards 10 it is 370, so the result can
    // leave [0, 360).
    const float goal = current + DeltaAngle(current, target);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x), the decay over this step. `smoothTime` must be above zero, as omega
    // divides by it.
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float error = current - goal;
    const float t = (velocity + omega * error) * deltaTime;
    velocity = (velocity - omega * t) * k;
    float result = goal + (error + t) * k;
    if ((goal - current > 0) == (result > goal)) {
        result = goal;
        velocity = 0;
    }
    return result;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace hh::math
