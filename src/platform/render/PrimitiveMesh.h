#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"

namespace hh {

// Platform-internal: the generated unit meshes, low-poly on purpose so flat shading shows
// their facets. Unit size: extents of 1 about the origin; a capsule of variant v is 1 wide and
// 1 + v / 4 tall. Every triangle is counter-clockwise seen from outside in the game's
// left-handed world (x right, y up, z forward), the side back-face culling keeps; so its
// right-handed cross product points inward.
void BuildPrimitive(MeshKind kind, int variant, std::vector<Vec3>& positions,
                    std::vector<uint16_t>& indices);

}  // namespace hh
