#include "platform/physics/BoxCollider.h"

namespace hh {

void BoxCollider::SetSize(const Vec3& size) {
    _size = size;
    MarkShapeDirty();
}

bool BoxCollider::ContainsPoint(const Vec3& worldPoint) const {
    const Vec3 p = glm::abs(ToShapeSpace(worldPoint));
    const Vec3 half = _size * ScaleAbs() * 0.5f;
    return p.x < half.x && p.y < half.y && p.z < half.z;
}

void BoxCollider::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    const Transform& t = GetTransform();
    const Vec3 half = _size * 0.5f;
    const int base = int(vertices.size());
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                          i & 4 ? half.z : -half.z);
        vertices.push_back(t.TransformPoint(_center + corner));
    }
    // Two triangles per face, wound outwards.
    static const int kFaces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    for (int i : kFaces)
        indices.push_back(base + i);
}

void BoxCollider::DeclareFields(FieldTable<BoxCollider>& table) {
    DeclareColliderFields(table);
    table.Field("_size", &BoxCollider::_size);
}

}  // namespace hh
