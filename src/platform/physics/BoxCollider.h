/*
 * A box given by its full edge lengths before the object's scale; SetSize also marks the shape
 * dirty, which writing _size directly does not.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace hh {

class BoxCollider : public Collider {
public:
    Vec3 _size{1, 1, 1};

    ShapeKind Kind() const override { return ShapeKind::Box; }
    void SetSize(const Vec3& size);
    bool ContainsPoint(const Vec3& worldPoint) const override;
    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    static void DeclareFields(FieldTable<BoxCollider>& table);
};

}  // namespace hh
