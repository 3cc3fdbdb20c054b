#pragma once

#include "platform/core/Math.h"

namespace hh {

class Object;

// Position, rotation and scale of a scene object relative to its parent. World values are
// derived on demand and cached until this transform or an ancestor changes.
class Transform {
public:
    explicit Transform(Object& owner) : _owner(owner) {}

    const Vec3& LocalPosition() const { return _localPosition; }
    const Quat& LocalRotation() const { return _localRotation; }
    const Vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Vec3 LocalEulerAngles() const { return math::ToEuler(_localRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::FromEuler(degrees)); }

    Vec3 Position() const { return Vec3(WorldMatrix()[3]); }
    Quat Rotation() const;
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

    // Turns by `degrees` about this object's own axis (added to its current rotation).
    void Rotate(const Vec3& localAxis, float degrees);
    void Translate(const Vec3& worldOffset) { SetPosition(Position() + worldOffset); }

    const Mat4& WorldMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const { return Vec3(WorldMatrix() * Vec4(local, 1)); }
    Vec3 InverseTransformPoint(const Vec3& world) const;

    // Changes with every change of this transform or an ancestor seen since the last read;
    // lets servers skip unchanged work.
    uint32_t Version() const;

    Object& GetObject() const { return _owner; }

    void MarkDirty();  // this transform and its descendants

private:
    // The owner and the marks first: marking a subtree reads nothing else.
    Object& _owner;
    mutable bool _dirty = true;
    uint32_t _version = 0;
    Vec3 _localPosition{0, 0, 0};
    Quat _localRotation{1, 0, 0, 0};
    Vec3 _localScale{1, 1, 1};
    mutable Mat4 _world{1.0f};
};

}  // namespace hh
