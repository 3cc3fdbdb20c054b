#pragma once

#include "platform/core/Math.h"

namespace hh {

class InputSystem;

// Where a windowed run's device input comes from: the window reads its platform's event queue
// and hands the input system what the keys, pointers and pads did. The window is also the one
// that knows the screen's size.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Hands `input` everything the devices did since the last call.
    virtual void Pump(InputSystem& input) = 0;
    // The drawable size in pixels, which pointer positions are given in.
    virtual Vec2 ScreenSize() const = 0;
    // Whether the device has a touch screen, as a phone or a tablet does.
    virtual bool HasTouchScreen() const { return false; }
    // Whether the player ends the game from inside it, as a desktop program is ended (a page
    // is left by closing its tab).
    virtual bool QuitsFromInside() const { return true; }
};

}  // namespace hh
