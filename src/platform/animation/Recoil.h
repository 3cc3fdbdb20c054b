#pragma once

#include "platform/animation/PoseModifier.h"
#include "platform/core/FieldTraitsFwd.h"

namespace hh {

// The kick of a shot: the kicked part (the chest, and with it the arms and the gun) snaps up
// and back and springs home. The motion is a critically damped spring, so shots in quick
// succession pile up smoothly instead of jumping.
class Recoil : public PoseModifier {
public:
    static void DeclareFields(FieldTable<Recoil>& table);

    void Fire(float magnitude);
    // The kick at this moment, in degrees.
    float KickAngle() const { return _angle; }

    void ApplyAfterPose(float deltaTime) override;
    int Order() const override { return 1; }

    // Scene fields.
    Handle<Object> _part;     // empty: the chest bone
    float _kickAngle = 5;     // degrees of the peak kick per unit of magnitude
    float _kickBack = 0.03f;  // units the part moves back at that peak
    float _maxAngle = 25;     // however many shots pile up
    float _peakTime = 0.05f;  // seconds from the shot to the peak; home in about ten times that

private:
    Object* KickedPart();

    float _angle = 0;
    float _velocity = 0;
    // What this component wrote last, so that a part no animator rewrites is kicked from its
    // own placement and not from the last kick.
    Handle<Object> _written;
    Quat _baseRotation{1, 0, 0, 0};
    Vec3 _basePosition{0, 0, 0};
    Quat _writtenRotation{1, 0, 0, 0};
    Vec3 _writtenPosition{0, 0, 0};
};

}  // namespace hh
