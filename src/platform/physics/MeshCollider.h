#pragma once

#include "platform/core/NamedEnum.h"

#include "platform/physics/Collider.h"

namespace hh {

// Static triangle mesh of level geometry. It never moves with a body: under a body it is still
// static and follows its object's transform.
class MeshCollider : public Collider {
public:
    enum class Primitive {
        Triangles = 0,  // `_vertices` and `_indices` (three per triangle), in the object's space
        Plane = 1,      // a flat rectangle of `_size`.x by `_size`.z facing up, centred
        Box = 2,        // the six faces of a box of `_size`, centred
    };
    Primitive _primitive = Primitive::Plane;
    Vec3 _size{10, 0, 10};
    std::vector<Vec3> _vertices;
    std::vector<int> _indices;

    ShapeKind Kind() const override { return ShapeKind::Mesh; }
    // Triangles in the object's own space (centre applied, scale not).
    void LocalTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;
    bool ContainsPoint(const Vec3&) const override { return false; }
    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
    static void DeclareFields(FieldTable<MeshCollider>& table);
};

struct MeshColliderPrimitiveNames {
    static constexpr const char* kNames[] = {"Triangles", "Plane", "Box"};
    static constexpr const char* kWhat = "a mesh primitive";
};
template <>
struct FieldTraits<MeshCollider::Primitive>
    : NamedEnumTraits<MeshCollider::Primitive, MeshColliderPrimitiveNames> {};

}  // namespace hh
