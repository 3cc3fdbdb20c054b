/*
 * Holds a sphere's radius, tests points against it and supplies a coarse mesh of it. A new radius
 * is only stored and marked as a resize; the Bullet shape isn't touched here.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/core/ComponentType.h"

namespace hh {

void SphereCollider::SetRadius(float radius) {
    if (radius == _radius)
        return;
    _radius = std::max(0.0f, radius);
    MarkShapeResized();
}

bool SphereCollider::ContainsPoint(const Vec3& worldPoint) const {
    const Vec3 s = ScaleAbs();
    const float r = _radius * std::max({s.x, s.y, s.z});
    // The test is strict: a point exactly on the surface is outside, and a zero radius contains
    // nothing.
    return glm::length(worldPoint - WorldCenter()) < r;
}

void SphereCollider::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    // An octahedron is enough for the bake to see the obstacle.
    const Transform& t = GetTransform();
    const int base = int(vertices.size());
    const Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& a : axes)
        vertices.push_back(t.TransformPoint(_center + a * _radius));
    static const int kFaces[24] = {0, 2, 4, 4, 2, 1, 1, 2, 5, 5, 2, 0,
                                   4, 3, 0, 1, 3, 4, 5, 3, 1, 0, 3, 5};
    // Corners are numbered from what the list already held: with 10 vertices present, the first
    // face is 10, 12, 14.
    for (int i : kFaces)
        indices.push_back(base + i);
}

void SphereCollider::DeclareFields(FieldTable<SphereCollider>& table) {
    DeclareColliderFields(table);
    table.NonNegativeField("_radius", &SphereCollider::_radius);
}

}  // namespace hh
