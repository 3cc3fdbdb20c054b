#pragma once

#include "platform/physics/Collider.h"

namespace hh {

class SphereCollider : public Collider {
public:
    float _radius = 0.5f;

    ShapeKind Kind() const override { return ShapeKind::Sphere; }
    float Radius() const { return _radius; }
    // Takes effect at the next physics step: growing onto another collider reports an enter.
    void SetRadius(float radius);
    bool ContainsPoint(const Vec3& worldPoint) const override;
    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    static void DeclareFields(FieldTable<SphereCollider>& table);
};

}  // namespace hh
