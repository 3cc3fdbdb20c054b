/*
 * Turns a mesh shape into plain vertex and index lists. LocalTriangles appends the chosen
 * primitive in the object's own space; AppendTriangles calls it and then carries the new vertices
 * into world space. Both append to the caller's lists, so several shapes can share one pair.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/ComponentType.h"

namespace hh {

void MeshCollider::LocalTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    const int base = int(vertices.size());
    const Vec3 half = _size * 0.5f;
    switch (_primitive) {
        case Primitive::Triangles:
            for (const Vec3& v : _vertices)
                vertices.push_back(_center + v);
            // Stops before an incomplete last triple: 7 indices give two triangles and the seventh
            // is ignored.
            for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
                const int a = _indices[i], b = _indices[i + 1], c = _indices[i + 2];
                const int n = int(_vertices.size());
                // Only the triangle that names a vertex outside `_vertices` is dropped; the others
                // are kept.
                if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n)
                    continue;
                indices.insert(indices.end(), {base + a, base + b, base + c});
            }
            break;
        case Primitive::Plane:
            vertices.push_back(_center + Vec3(-half.x, 0, -half.z));
            vertices.push_back(_center + Vec3(half.x, 0, -half.z));
            vertices.push_back(_center + Vec3(-half.x, 0, half.z));
            vertices.push_back(_center + Vec3(half.x, 0, half.z));
            // Wound so that both normals point up: (corner 2 - corner 0) x (corner 1 - corner 0)
            // runs along +y.
            indices.insert(indices.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
            break;
        case Primitive::Box: {
            // The bits of i pick the sign on each axis: 5 is 4 + 1, so corner 5 is (+x, -y, +z).
            for (int i = 0; i < 8; ++i)
                vertices.push_back(_center + Vec3(i & 1 ? half.x : -half.x,
                                                  i & 2 ? half.y : -half.y,
                                                  i & 4 ? half.z : -half.z));
            static const int kFaces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                           2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
            for (int i : kFaces)
                indices.push_back(base + i);
            break;
        }
    }
}

void MeshCollider::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    // Vertices the caller already had must not be transformed, so the loop starts after them.
    const size_t first = vertices.size();
    LocalTriangles(vertices, indices);
    const Transform& t = GetTransform();
    for (size_t i = first; i < vertices.size(); ++i)
        vertices[i] = t.TransformPoint(vertices[i]);
}

void MeshCollider::DeclareFields(FieldTable<MeshCollider>& table) {
    DeclareColliderFields(table);
    table.Field("_primitive", &MeshCollider::_primitive)
        .NonNegativeField("_size", &MeshCollider::_size)
        .Field("_vertices", &MeshCollider::_vertices)
        .Field("_indices", &MeshCollider::_indices);
}

}  // namespace hh
