#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/Handle.h"
#include "platform/core/HumanoidBones.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hh {

namespace rig {
// Bones an upper-body layer (aiming, a swing) takes over; the legs and hips keep walking.
inline constexpr bool IsUpperBody(int bone) {
    return bone >= kChest && bone <= kLowerArmR;
}
}  // namespace rig

// A rig pose: each bone's turn away from its rest rotation, and the hips' shift from their
// rest position (a zombie climbing out of the ground starts below it).
struct Pose {
    std::array<Quat, rig::kBoneCount> _rotations;
    Vec3 _hipsOffset{0, 0, 0};

    Pose() { _rotations.fill(Quat(1, 0, 0, 0)); }

    // `from` blended towards `to` by `t` (0: from, 1: to), written to `out` (may alias either).
    static void Blend(const Pose& from, const Pose& to, float t, Pose& out);
    // Only the upper-body bones of `out` move towards `to`.
    static void BlendUpperBody(const Pose& to, float t, Pose& out);
    // `add` laid over `out`: its rotations turn further from wherever `out` has the bones.
    static void AddOnTop(const Pose& add, float weight, Pose& out);
};

// The bone objects of one character, found by name under its root, with their rest placement.
class RigBinding {
public:
    // Finds the bones depth-first under `root`; false when the rig has no bone at all.
    bool Bind(Object& root);
    int BoneCount() const { return _boneCount; }
    Object* Bone(rig::Bone bone) const { return _bones[bone].Get(); }
    // Writes the pose over the rest placement: local rotations of every bone, the hips' position.
    void Apply(const Pose& pose) const;

private:
    std::array<Handle<Object>, rig::kBoneCount> _bones{};
    std::array<Quat, rig::kBoneCount> _restRotations{};
    Vec3 _hipsRestPosition{0, 0, 0};
    int _boneCount = 0;
};

}  // namespace hh
