#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace hh {

// Triangles in world space for a bake. Walkable triangles are ground an agent may stand on
// (either side counts, up to the slope limit); obstacle triangles only block.
class NavGeometry {
public:
    // Adds `indices` (three per triangle) into `vertices`, each vertex moved by `transform`.
    // Out-of-range indices are kept and make the bake fail with a message.
    void AddTriangles(std::span<const Vec3> vertices, std::span<const int> indices,
                      const Mat4& transform, bool walkable);
    // A box of `size` centred on `center`, both in the space of `transform`. A walkable box
    // gets no bottom face, so the space under a platform never reads as floor.
    void AddBox(const Mat4& transform, const Vec3& center, const Vec3& size, bool walkable);
    void Clear();

    const std::vector<Vec3>& Vertices() const { return _vertices; }
    const std::vector<int>& Indices() const { return _indices; }
    // One entry per triangle: 1 walkable, 0 obstacle.
    const std::vector<uint8_t>& Walkable() const { return _walkable; }
    size_t TriangleCount() const { return _walkable.size(); }

private:
    std::vector<Vec3> _vertices;
    std::vector<int> _indices;
    std::vector<uint8_t> _walkable;
};

}  // namespace hh
