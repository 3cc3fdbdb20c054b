#pragma once

// The game's maths types. World convention: y up, z forward, x right; a positive turn about
// +y takes +z towards +x, so the yaw of a direction (x, z) is atan2(x, z).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace hh {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color Lerp(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
};

// A half-line: a camera's tap or a weapon's aim, cast by the physics world.
struct Ray {
    Vec3 _origin{0, 0, 0};
    Vec3 _direction{0, 0, 1};  // unit length
};

namespace math {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// Euler angles in degrees, applied roll (z), then pitch (x), then yaw (y).
inline Quat FromEuler(const Vec3& degrees) {
    const Vec3 r = degrees * kDeg2Rad;
    return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
           glm::angleAxis(r.z, Vec3(0, 0, 1));
}
Vec3 ToEuler(const Quat& q);  // degrees, each in [0, 360)

inline float YawOf(const Vec3& direction) {
    return std::atan2(direction.x, direction.z) * kRad2Deg;
}
inline Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}
// The rotation that looks along `forward` with `up` as near to up as it can.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Signed difference b - a wrapped to (-180, 180].
float DeltaAngle(float a, float b);
float MoveTowards(float current, float target, float maxDelta);
// Critically damped approach of an angle in degrees towards `target` over about `smoothTime`
// seconds, taking the short way round; `velocity` (degrees per second) is the caller's state.
// Never passes the target: a step that would is stopped on it with the velocity cleared.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime);
inline float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
}  // namespace math

}  // namespace hh
