#include "platform/animation/Recoil.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/ComponentType.h"

namespace hh {

void Recoil::DeclareFields(FieldTable<Recoil>& table) {
    table.Field("_part", &Recoil::_part)
        .Field("_kickAngle", &Recoil::_kickAngle)
        .Field("_kickBack", &Recoil::_kickBack)
        .Field("_maxAngle", &Recoil::_maxAngle)
        .Field("_peakTime", &Recoil::_peakTime);
}

void Recoil::Fire(float magnitude) {
    if (!std::isfinite(magnitude) || magnitude <= 0)
        return;
    // A critically damped spring struck from rest peaks at v / (w e) after 1 / w seconds.
    const float w = 1.0f / std::max(_peakTime, 1e-3f);
    _velocity += magnitude * _kickAngle * w * std::exp(1.0f);
}

Object* Recoil::KickedPart() {
    return _part ? _part.Get() : FindBone(rig::kChest);
}

void Recoil::ApplyAfterPose(float deltaTime) {
    const float dt = std::max(0.0f, deltaTime);
    const float w = 1.0f / std::max(_peakTime, 1e-3f);
    // Exact step of x'' = -w^2 x - 2 w x', so the kick does not depend on the frame rate.
    const float decay = std::exp(-w * dt);
    const float k = _velocity + w * _angle;
    const float angle = (_angle + k * dt) * decay;
    _velocity = (_velocity - w * k * dt) * decay;
    _angle = std::min(angle, _maxAngle);
    if (std::abs(_angle) < 1e-4f && std::abs(_velocity) < 1e-3f)
        _angle = _velocity = 0;

    Object* part = KickedPart();
    if (!part)
        return;
    Transform& t = part->GetTransform();
    // An animator may rewrite only the rotation of a bone and leave its position as the last
    // kick put it: each part of the placement is taken afresh only where someone rewrote it,
    // or the kicks would pile up into a drift.
    const bool ours = _written.Get() == part;
    const bool rotationKept = ours && t.LocalRotation() == _writtenRotation;
    const bool positionKept = ours && t.LocalPosition() == _writtenPosition;
    const bool untouched = rotationKept && positionKept;
    if (!rotationKept)
        _baseRotation = t.LocalRotation();
    if (!positionKept)
        _basePosition = t.LocalPosition();
    if (_angle == 0 && untouched) {
        t.SetLocalRotation(_baseRotation);
        t.SetLocalPosition(_basePosition);
    } else if (_angle != 0) {
        // Up about the part's own side axis and back along its own forward axis.
        const float back = _kickAngle > 0 ? _kickBack * _angle / _kickAngle : 0;
        t.SetLocalRotation(_baseRotation * math::AngleAxis(-_angle, Vec3(1, 0, 0)));
        t.SetLocalPosition(_basePosition - _baseRotation * Vec3(0, 0, back));
    }
    _written = part;
    _writtenRotation = t.LocalRotation();
    _writtenPosition = t.LocalPosition();
}

}  // namespace hh
