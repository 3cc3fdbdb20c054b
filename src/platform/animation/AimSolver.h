#pragma once

#include "platform/animation/PoseModifier.h"
#include "platform/core/FieldTraitsFwd.h"

namespace hh {

// Turns a character's upper body (its Chest bone) so that the aimed part looks along its
// forward axis at the target point: first about the character's up axis, then up or down,
// within the limits, repeated so that a part held away from the chest still ends on target.
// Enabling and disabling (the component's enabled flag) fade the turn in and out.
class AimSolver : public PoseModifier {
public:
    static void DeclareFields(FieldTable<AimSolver>& table);

    const Vec3& Target() const { return _target; }
    void SetTarget(const Vec3& point) { _target = point; }
    // The part that must look at the target, held by the chest (a gun's sight); empty, or a
    // part the chest does not carry: the chest itself.
    Object* AimedPart() const { return _aimedPart.Get(); }
    void SetAimedPart(Object* part) { _aimedPart = part; }
    // How much of the turn is applied this frame (the fade times the weight).
    float AppliedWeight() const { return _blend * math::Clamp01(_weight); }

    void ApplyAfterPose(float deltaTime) override;
    int Order() const override { return 0; }

    // Scene fields.
    Handle<Object> _aimedPart;
    Vec3 _target{0, 0, 10};
    float _weight = 1;
    float _maxYaw = 80;    // degrees either side of the character's facing
    float _maxPitch = 60;  // degrees up or down
    float _fadeTime = 0.15f;

private:
    float _blend = 0;
};

}  // namespace hh
