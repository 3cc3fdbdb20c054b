/*
 * An upright capsule, tested exactly for points but handed to the navigation bake as a box.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/core/ComponentType.h"

namespace hh {

void CapsuleCollider::SetSize(float radius, float height) {
    _radius = std::max(0.0f, radius);
    _height = std::max(0.0f, height);
    MarkShapeDirty();
}

bool CapsuleCollider::ContainsPoint(const Vec3& worldPoint) const {
    const Vec3 s = ScaleAbs();
    const float r = _radius * std::max(s.x, s.z);
    // Half the straight part between the caps. Radius 0.5 and height 2 give 0.5, so a point 0.9 up
    // the axis is 0.4 from the segment and inside. A height below twice the radius gives 0, which
    // leaves a sphere.
    const float halfSegment = std::max(0.0f, _height * s.y * 0.5f - r);
    const Vec3 p = ToShapeSpace(worldPoint);
    const Vec3 onAxis(0, std::clamp(p.y, -halfSegment, halfSegment), 0);
    return glm::length(p - onAxis) < r;
}

void CapsuleCollider::AppendTriangles(std::vector<Vec3>& vertices,
                                      std::vector<int>& indices) const {
    // The bounding box stands in for the capsule in the bake.
    AppendBoxTriangles(Vec3(_radius, std::max(_radius, _height * 0.5f), _radius), vertices,
                       indices);
}

void CapsuleCollider::DeclareFields(FieldTable<CapsuleCollider>& table) {
    DeclareColliderFields(table);
    table.NonNegativeField("_radius", &CapsuleCollider::_radius)
        .NonNegativeField("_height", &CapsuleCollider::_height);
}

}  // namespace hh
