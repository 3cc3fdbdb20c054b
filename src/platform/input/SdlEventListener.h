#pragma once

// Platform-internal: the input system owns the SDL event pump and hands every event it reads to
// these listeners (the window for resizes and full screen), so no event is lost between two pumps.
union SDL_Event;

namespace hh {

class SdlEventListener {
public:
    virtual ~SdlEventListener() = default;
    virtual void OnSdlEvent(const SDL_Event& event) = 0;
};

}  // namespace hh
