#pragma once

#include "platform/core/Core.h"

namespace hh {

// The short punch of a shot or a blow on the main camera: 0.1 s, ten jolts, fading out. It
// carries the camera as its id, so the next shot can stop the last one.
TweenRef ShakeCamera(Object& camera, float strength);

}  // namespace hh
