#include "platform/core/Transform.h"

#include "platform/core/Object.h"

namespace hh {

// A transform still marked since it was last read needs nothing more: reading a transform
// (its matrix or its version) reads its ancestors, so every descendant of a marked transform
// is marked too, and nobody has seen the version it holds. A rig posed bone by bone from the
// hips down so walks its tree once a frame instead of once per bone.
void Transform::MarkDirty() {
    if (_dirty)
        return;
    _dirty = true;
    ++_version;
    for (const auto& child : _owner.Children())
        child->GetTransform().MarkDirty();
}

uint32_t Transform::Version() const {
    WorldMatrix();
    return _version;
}

void Transform::SetLocalPosition(const Vec3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    _localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    _localScale = s;
    MarkDirty();
}

const Mat4& Transform::WorldMatrix() const {
    if (_dirty) {
        // Translation, rotation and scale written straight into one matrix: the same product
        // as composing the three, without two full matrix multiplications per object.
        Mat4 local = glm::mat4_cast(_localRotation);
        // Scaling the columns gives rotation times scale, so scale acts along the object's own
        // axes.
        local[0] *= _localScale.x;
        local[1] *= _localScale.y;
        local[2] *= _localScale.z;
        local[3] = Vec4(_localPosition, 1);
        const Object* parent = _owner.Parent();
        _world = parent ? parent->GetTransform().WorldMatrix() * local : local;
        _dirty = false;
    }
    return _world;
}

Quat Transform::Rotation() const {
    const Object* parent = _owner.Parent();
    return parent ? parent->GetTransform().Rotation() * _localRotation : _localRotation;
}

// A per-axis product that ignores rotation between levels, so it is approximate under a rotated,
// unevenly scaled parent.
Vec3 Transform::LossyScale() const {
    const Object* parent = _owner.Parent();
    return parent ? parent->GetTransform().LossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(const Vec3& p) {
    const Object* parent = _owner.Parent();
    SetLocalPosition(parent ? parent->GetTransform().InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
    const Object* parent = _owner.Parent();
    // Solves parent * local = q for the local rotation.
    SetLocalRotation(parent ? glm::inverse(parent->GetTransform().Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    // One pass over the subtree instead of two: the physics writes every moving body so.
    const Object* parent = _owner.Parent();
    if (parent) {
        const Transform& pt = parent->GetTransform();
        _localPosition = pt.InverseTransformPoint(p);
        _localRotation = glm::normalize(glm::inverse(pt.Rotation()) * q);
    } else {
        _localPosition = p;
        _localRotation = glm::normalize(q);
    }
    MarkDirty();
}

void Transform::Rotate(const Vec3& localAxis, float degrees) {
    // Multiplying on the right makes the axis local.
    SetLocalRotation(_localRotation * math::AngleAxis(degrees, localAxis));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(WorldMatrix()) * Vec4(world, 1));
}

}  // namespace hh
