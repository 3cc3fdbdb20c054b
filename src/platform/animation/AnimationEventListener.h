#pragma once

#include <string_view>

namespace hh {

// Implemented by a component that wants the events of the animator on its own object (a
// zombie's "Attack" when its blow lands).
class AnimationEventListener {
public:
    virtual void OnAnimationEvent(std::string_view name) = 0;

protected:
    ~AnimationEventListener() = default;
};

}  // namespace hh
