/*
 * Links a modifier to the animator that will apply it, searching upwards before downwards, and
 * looks up bones for it.
 */
#include "platform/animation/PoseModifier.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

namespace hh {

void PoseModifier::Attach() {
    Animator* animator = GetObject().GetComponentInParent<Animator>();
    if (!animator)
        animator = GetObject().GetComponentInChildren<Animator>(true);
    _animator = animator;
    if (animator)
        animator->AddModifier(this);
}

Animator* PoseModifier::DrivingAnimator() const {
    return _animator.Get();
}

void PoseModifier::LateUpdate() {
    // An attached animator calls ApplyAfterPose itself; doing it here too would apply the change
    // twice a frame.
    if (!_animator)
        ApplyAfterPose(GetEngine().GetTime().DeltaTime());
}

Object* PoseModifier::FindBone(rig::Bone bone) {
    if (Animator* a = _animator.Get())
        if (Object* b = a->Rig().Bone(bone))
            return b;
    // Only a found bone is reused; a failed search is repeated on the next call.
    if (Object* b = _ownBones[bone].Get())
        return b;
    Object* found = GetObject().Name() == rig::kBoneNames[bone]
                        ? &GetObject()
                        : GetObject().FindDescendant(rig::kBoneNames[bone]);
    _ownBones[bone] = found;
    return found;
}

}  // namespace hh
