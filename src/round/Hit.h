#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace hh {

// What dealt a hit: the run report counts kills by it.
enum class HitCause : uint8_t { Melee, Bullet, Rocket, Vehicle, Object };
inline constexpr int kHitCauseCount = 5;

// One hit on an actor of the round: what dealt it, how much health it takes and how it throws
// the body it kills. A swing or a bullet pushes along `_force`; a rocket's blast throws from
// `_explosionPosition` with `_explosionForce`, and the body the rocket itself struck is torn
// apart, only the blood left to see.
struct Hit {
    HitCause _cause = HitCause::Object;
    float _damage = 0;
    Vec3 _force{0, 0, 0};
    bool _isExplosion = false;
    float _explosionForce = 0;
    Vec3 _explosionPosition{0, 0, 0};
    bool _tearsBodyApart = false;
};

// A component a hit can hurt (the zombies), found on a struck collider's object or above it,
// so what deals hits needs no header of what takes them.
class Damageable {
public:
    virtual ~Damageable() = default;
    virtual void TakeDamage(const Hit& hit) = 0;
};

}  // namespace hh
