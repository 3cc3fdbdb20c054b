#pragma once

#include "platform/physics/Collider.h"

namespace hh {

// Upright capsule along the object's y axis; `_height` is the full height, caps included.
class CapsuleCollider : public Collider {
public:
    float _radius = 0.5f;
    float _height = 2.0f;

    ShapeKind Kind() const override { return ShapeKind::Capsule; }
    void SetSize(float radius, float height);
    bool ContainsPoint(const Vec3& worldPoint) const override;
    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    static void DeclareFields(FieldTable<CapsuleCollider>& table);
};

}  // namespace hh
