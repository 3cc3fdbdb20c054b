#pragma once

#include "platform/animation/AnimatorParameters.h"

namespace hh::bystander_anim {

// Positive for the one frame a bystander's script starts an action; the controller plays it.
inline constexpr AnimatorParam kNpcAction("npcAction");

}  // namespace hh::bystander_anim
