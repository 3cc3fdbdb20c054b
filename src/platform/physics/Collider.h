#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/core/Math.h"
#include "platform/core/ServerMember.h"
#include "platform/physics/PhysicsWorld.h"

namespace hh {

class PhysicsWorld;
class PhysicsBody;
namespace detail {
struct ColliderData;
struct PhysicsAccess;
}  // namespace detail

// Base of the collision shapes. A solid collider moves with the nearest enabled body on its
// object or an ancestor; without one it is static level geometry that follows its transform.
// A trigger never pushes anything: its overlaps are reported as enter/leave instead. The
// component's enable flag and its object's activation put it into the world and take it out;
// taking it out drops its contacts without a leave report.
class Collider : public ServerMember<Collider, PhysicsWorld> {
public:
    enum class ShapeKind { Box, Sphere, Capsule, Mesh };

    Collider();
    ~Collider() override;

    bool _isTrigger = false;
    // Ground the navigation bake may walk on; other static colliders are obstacles to it.
    bool _isWalkable = false;
    // Offset of the shape from its object's origin, in the object's own axes.
    Vec3 _center{0, 0, 0};

    virtual ShapeKind Kind() const = 0;
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger);
    const std::string& Tag() const { return GetObject().Tag(); }
    // The body this collider moves with, or null for static geometry and loose triggers.
    PhysicsBody* AttachedBody() const;
    // In the world: enabled, its object active, and a physics world running.
    bool IsInWorld() const;
    // The shape's centre in world space.
    Vec3 WorldCenter() const;
    // Whether a world point lies inside the shape (meshes have no inside).
    virtual bool ContainsPoint(const Vec3& worldPoint) const = 0;

    // World-space triangles of the shape, for the navigation bake. Curved shapes are
    // approximated coarsely; that is plenty for a walkable-area bake.
    virtual void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const = 0;

protected:
    // A size changed at run time: the world rebuilds the shape before its next step or query.
    void MarkShapeDirty();
    // Appends a box of half extents `half` about `_center`, in world space, wound outwards.
    void AppendBoxTriangles(const Vec3& half, std::vector<Vec3>& vertices,
                            std::vector<int>& indices) const;
    // Only the size changed: resized in place at the next step, contacts kept.
    void MarkShapeResized();
    // Maps a world point into the shape's own frame (centre at the origin, scale removed).
    Vec3 ToShapeSpace(const Vec3& worldPoint) const;
    Vec3 ScaleAbs() const;

private:
    friend class PhysicsWorld;
    friend struct detail::PhysicsAccess;
    std::unique_ptr<detail::ColliderData> _data;
};

// Declares the fields every collider shares; used by each shape's field table.
template <class T>
void DeclareColliderFields(FieldTable<T>& table) {
    table.Field("_isTrigger", static_cast<bool T::*>(&T::_isTrigger))
        .Field("_isWalkable", static_cast<bool T::*>(&T::_isWalkable))
        .Field("_center", static_cast<Vec3 T::*>(&T::_center));
}

}  // namespace hh
