#pragma once

#include "platform/core/Math.h"

namespace hh {
class Collider;
}

namespace hh::detail {

// (Re)builds the Bullet shape of a collider at the given world scale; the shape's user pointer
// names the collider so contacts and rays can find it.
void BuildShape(Collider& collider, const Vec3& scale);
// A sphere's radius changed: resize its shape in place (no new pairs to clean up).
bool ResizeSphereInPlace(Collider& collider);

}  // namespace hh::detail
