#pragma once

#include "platform/core/Math.h"

namespace hh {

class Component;
class InputSystem;
struct Pointer;

// A canvas element that takes pointers: a button, an on-screen stick, a hold button. The
// canvas finds the one on top where a pointer goes down and lets it answer for as long as that
// pointer is held; controls that hold a value write it to input every frame they are shown.
class PointerControl {
public:
    virtual ~PointerControl() = default;

    // The component this control is: the canvas keeps a handle to it, so a control destroyed
    // while held is simply let go of.
    virtual Component& ControlComponent() = 0;
    // A pointer went down on it; false when the control does not take it (the canvas keeps the
    // pointer from the world all the same).
    virtual bool TakePointer(const Pointer& pointer, float canvasScale) = 0;
    // The pointer it took moved or ended this frame; `over` says whether it is over the
    // control still.
    virtual void FollowPointer(const Pointer& pointer, bool over) {}
    // The pointer it took let go, was lost, or the control went away. True when a release over
    // the control presses it.
    virtual bool LetGoOfPointer() = 0;
    // What a release over it (or its key) does.
    virtual void Press() {}
    // The tint of the control's own picture for its state.
    virtual Color StateColor() const { return {1, 1, 1, 1}; }

    // Controls that hold a value (sticks, hold buttons) write it each frame they are shown and
    // rest (centred, released) once when they are hidden.
    virtual bool WritesInput() const { return false; }
    virtual void WriteInput(InputSystem& input) {}
    virtual void Rest(InputSystem& input) {}
};

}  // namespace hh
