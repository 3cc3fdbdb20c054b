/*
 * A box collider: resizing it marks the shape for rebuilding, and the bake receives it as twelve
 * triangles.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/ComponentType.h"

namespace hh {

void BoxCollider::SetSize(const Vec3& size) {
    _size = size;
    MarkShapeDirty();
}

bool BoxCollider::ContainsPoint(const Vec3& worldPoint) const {
    const Vec3 p = glm::abs(ToShapeSpace(worldPoint));
    // ToShapeSpace leaves scale in, so the size is scaled here: size 2 at scale 3 reaches 3 each
    // way. Points exactly on a face are outside.
    const Vec3 half = _size * ScaleAbs() * 0.5f;
    return p.x < half.x && p.y < half.y && p.z < half.z;
}

void BoxCollider::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    AppendBoxTriangles(_size * 0.5f, vertices, indices);
}

void BoxCollider::DeclareFields(FieldTable<BoxCollider>& table) {
    DeclareColliderFields(table);
    table.NonNegativeField("_size", &BoxCollider::_size);
}

}  // namespace hh
