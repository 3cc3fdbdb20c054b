#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

namespace hh {

void CapsuleCollider::SetSize(float radius, float height) {
    _radius = std::max(0.0f, radius);
    _height = std::max(0.0f, height);
    MarkShapeDirty();
}

bool CapsuleCollider::ContainsPoint(const Vec3& worldPoint) const {
    const Vec3 s = ScaleAbs();
    const float r = _radius * std::max(s.x, s.z);
    const float halfSegment = std::max(0.0f, _height * s.y * 0.5f - r);
    const Vec3 p = ToShapeSpace(worldPoint);
    const Vec3 onAxis(0, std::clamp(p.y, -halfSegment, halfSegment), 0);
    return glm::length(p - onAxis) < r;
}

void CapsuleCollider::AppendTriangles(std::vector<Vec3>& vertices,
                                      std::vector<int>& indices) const {
    // The bounding box stands in for the capsule in the bake.
    const Transform& t = GetTransform();
    const Vec3 half(_radius, std::max(_radius, _height * 0.5f), _radius);
    const int base = int(vertices.size());
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                          i & 4 ? half.z : -half.z);
        vertices.push_back(t.TransformPoint(_center + corner));
    }
    static const int kFaces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    for (int i : kFaces)
        indices.push_back(base + i);
}

void CapsuleCollider::DeclareFields(FieldTable<CapsuleCollider>& table) {
    DeclareColliderFields(table);
    table.Field("_radius", &CapsuleCollider::_radius).Field("_height", &CapsuleCollider::_height);
}

}  // namespace hh
