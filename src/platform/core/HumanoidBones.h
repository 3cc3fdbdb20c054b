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

}  // namespace hh::rig
