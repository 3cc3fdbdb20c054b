#pragma once

#include "platform/animation/Rig.h"
#include "platform/core/Component.h"

namespace hh {

class Animator;

// A change laid over a character's pose after its animator has written the frame's clip pose
// (aiming, recoil). The animator of the character applies it; a modifier on a rig that no
// animator drives applies itself in its own late update.
class PoseModifier : public Component {
public:
    virtual void ApplyAfterPose(float deltaTime) = 0;
    // Lower first.
    virtual int Order() const = 0;

    // Finds the animator of the character again (this object, its ancestors, its children).
    void Attach();
    Animator* DrivingAnimator() const;

protected:
    void Awake() override { Attach(); }
    void LateUpdate() override;
    // A bone of the character: the animator's, else found by name under this object.
    Object* FindBone(rig::Bone bone);

private:
    Handle<Animator> _animator;
    Handle<Object> _ownBones[rig::kBoneCount];
};

}  // namespace hh
