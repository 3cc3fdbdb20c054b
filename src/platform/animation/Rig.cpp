/*
 * Blends poses bone by bone and writes them to a character's bone objects as turns from the rest
 * placement that Bind recorded, so Bind has to run first, while the bones still stand at rest.
 */
#include "platform/animation/Rig.h"

#include "platform/core/Object.h"

namespace hh {

void Pose::Blend(const Pose& from, const Pose& to, float t, Pose& out) {
    for (int i = 0; i < rig::kBoneCount; ++i)
        out._rotations[i] = glm::slerp(from._rotations[i], to._rotations[i], t);
    out._hipsOffset = from._hipsOffset + (to._hipsOffset - from._hipsOffset) * t;
}

void Pose::BlendUpperBody(const Pose& to, float t, Pose& out) {
    for (int i = 0; i < rig::kBoneCount; ++i)
        if (rig::IsUpperBody(i))
            out._rotations[i] = glm::slerp(out._rotations[i], to._rotations[i], t);
}

void Pose::AddOnTop(const Pose& add, float weight, Pose& out) {
    const Quat identity(1, 0, 0, 0);
    // The added turn multiplies from the right, so it acts about the bone's already turned axes;
    // weight 0 gives the identity.
    for (int i = 0; i < rig::kBoneCount; ++i)
        out._rotations[i] = out._rotations[i] * glm::slerp(identity, add._rotations[i], weight);
    out._hipsOffset += add._hipsOffset * weight;
}

bool RigBinding::Bind(Object& root) {
    _boneCount = 0;
    for (int i = 0; i < rig::kBoneCount; ++i) {
        Object* bone = root.FindDescendant(rig::kBoneNames[i]);
        if (!bone)
            bone = root.FindDescendant(rig::kJointNames[i]);
        // A missing bone is stored as null and skipped by Apply, so a partial rig still moves.
        _bones[i] = bone;
        if (!bone)
            continue;
        ++_boneCount;
        _restRotations[i] = bone->GetTransform().LocalRotation();
        if (i == rig::kHips)
            _hipsRestPosition = bone->GetTransform().LocalPosition();
    }
    return _boneCount > 0;
}

void RigBinding::Apply(const Pose& pose) const {
    for (int i = 0; i < rig::kBoneCount; ++i) {
        Object* bone = _bones[i].Get();
        if (!bone)
            continue;
        Transform& t = bone->GetTransform();
        t.SetLocalRotation(_restRotations[i] * pose._rotations[i]);
        // Only the hips get a position; other bones keep theirs.
        if (i == rig::kHips)
            t.SetLocalPosition(_hipsRestPosition + pose._hipsOffset);
    }
}

}  // namespace hh
