#pragma once

#include "platform/core/Math.h"

namespace hh {

class Collider;
class PhysicsBody;

// What a ray cast found: the first solid collider along the ray.
struct RaycastHit {
    Vec3 _point{0, 0, 0};
    Vec3 _normal{0, 1, 0};
    float _distance = 0;
    Collider* _collider = nullptr;
    PhysicsBody* Body() const;
};

}  // namespace hh
