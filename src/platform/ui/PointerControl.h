#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hh {

class InputSystem;

// A component a finger or the mouse works: buttons, sticks and hold buttons. The canvas system
// hands it a pointer that goes down on it, moves it while the pointer stays down and lets it
// go, without knowing which kind of control it is.
class PointerControl : public Component {
public:
    // A pointer went down on the control at `pixel` (window pixels); false when the control
    // does not take it (a button that cannot be pressed, a stick another finger holds).
    virtual bool PointerDown(int64_t pointer, const Vec2& pixel, float canvasScale) = 0;
    // Every frame the pointer stays down; `overSelf` when this control is the one on top there.
    virtual void PointerMove(const Vec2& pixel, bool overSelf) = 0;
    // The pointer let go, over this control or not. True when that presses it: the canvas
    // system calls Press once every pointer is routed.
    virtual bool PointerUp(bool overSelf) = 0;
    virtual void Press() {}
    // Whether its key went down this frame (a button's shortcut), which presses it too.
    virtual bool PressedByKey(const InputSystem& input) const { return false; }
    // How the control tints the graphic on its object.
    virtual Color StateColor() const = 0;

    // What the control writes to input every frame it is shown (a stick's axes).
    virtual void WriteInput(InputSystem& input) const {}
    // Hidden or disabled: every pointer on it lets go at once.
    virtual void LetGoAll() = 0;
};

}  // namespace hh
