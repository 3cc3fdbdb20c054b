#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace hh::rig {

// The bones of a character rig, by the object names the prefabs give them. The animator,
// the renderer and the ragdoll all meet on these names, so they are written here once.
enum Bone : uint8_t {
    kHips,
    kChest,
    kHead,
    kUpperArmL,
    kLowerArmL,
    kUpperArmR,
    kLowerArmR,
    kUpperLegL,
    kLowerLegL,
    kUpperLegR,
    kLowerLegR,
    kBoneCount
};

inline constexpr std::array<std::string_view, kBoneCount> kBoneNames = {
    "Hips",       "Chest",      "Head",       "UpperArm.L", "LowerArm.L", "UpperArm.R",
    "LowerArm.R", "UpperLeg.L", "LowerLeg.L", "UpperLeg.R", "LowerLeg.R"};

// The same bones as a rig exported with joint names calls them ("Hips_jnt"); either name binds.
inline constexpr std::array<std::string_view, kBoneCount> kJointNames = {
    "Hips_jnt",       "Chest_jnt",      "Head_jnt",       "UpperArm_jnt.L",
    "LowerArm_jnt.L", "UpperArm_jnt.R", "LowerArm_jnt.R", "UpperLeg_jnt.L",
    "LowerLeg_jnt.L", "UpperLeg_jnt.R", "LowerLeg_jnt.R"};

}  // namespace hh::rig
