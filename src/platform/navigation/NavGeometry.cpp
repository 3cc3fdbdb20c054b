#include "platform/navigation/NavGeometry.h"

namespace hh {

void NavGeometry::AddTriangles(std::span<const Vec3> vertices, std::span<const int> indices,
                               const Mat4& transform, bool walkable) {
    const int base = int(_vertices.size());
    for (const Vec3& v : vertices)
        _vertices.push_back(Vec3(transform * Vec4(v, 1)));
    const size_t triangles = indices.size() / 3;
    for (size_t t = 0; t < triangles; ++t) {
        for (size_t k = 0; k < 3; ++k) {
            const int index = indices[t * 3 + k];
            // A bad index stays out of range of the whole list, so the bake reports it.
            const bool inRange = index >= 0 && size_t(index) < vertices.size();
            _indices.push_back(inRange ? base + index : -1);
        }
        _walkable.push_back(walkable ? 1 : 0);
    }
    // Leftover indices that make no triangle are as wrong as a bad index.
    if (indices.size() % 3 != 0) {
        _indices.insert(_indices.end(), {-1, -1, -1});
        _walkable.push_back(0);
    }
}

void NavGeometry::AddBox(const Mat4& transform, const Vec3& center, const Vec3& size,
                         bool walkable) {
    const Vec3 h = size * 0.5f;
    const Vec3 corners[8] = {
        center + Vec3(-h.x, -h.y, -h.z), center + Vec3(h.x, -h.y, -h.z),
        center + Vec3(h.x, -h.y, h.z),   center + Vec3(-h.x, -h.y, h.z),
        center + Vec3(-h.x, h.y, -h.z),  center + Vec3(h.x, h.y, -h.z),
        center + Vec3(h.x, h.y, h.z),    center + Vec3(-h.x, h.y, h.z),
    };
    // Top first (normal up), then the four sides, then the bottom.
    static constexpr int kFaces[] = {
        4, 7, 6, 4, 6, 5,  // top
        0, 1, 5, 0, 5, 4,  // -z
        1, 2, 6, 1, 6, 5,  // +x
        2, 3, 7, 2, 7, 6,  // +z
        3, 0, 4, 3, 4, 7,  // -x
        0, 2, 1, 0, 3, 2,  // bottom
    };
    const size_t count = walkable ? std::size(kFaces) - 6 : std::size(kFaces);
    AddTriangles(corners, std::span<const int>(kFaces, count), transform, walkable);
}

void NavGeometry::Clear() {
    _vertices.clear();
    _indices.clear();
    _walkable.clear();
}

}  // namespace hh
