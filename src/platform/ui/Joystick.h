#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerControl.h"

namespace hh {

class InputSystem;

// An on-screen stick: a drag that starts inside its area moves the knob, and the knob's offset
// from the centre, over the knob's travel, is written to two named axes (-1..1, y up) every
// frame the stick is active. Each stick follows only the pointer that grabbed it, so two
// fingers drive two sticks at once.
class Joystick : public Component, public PointerControl {
public:
    static void DeclareFields(FieldTable<Joystick>& table);

    std::string _horizontalAxis = "Horizontal 1";
    std::string _verticalAxis = "Vertical 1";
    Handle<Object> _knob;  // moved by its anchored position; anchored at the area's centre
    float _range = 0;      // knob travel in canvas units; 0: half the area's smaller side

    Vec2 Value() const { return _value; }
    bool IsHeld() const { return _held; }
    int64_t PointerId() const { return _pointer; }

    // Driven by the canvas system. Grab fails while another pointer holds the stick.
    bool Grab(int64_t pointer, const Vec2& pixel, float canvasScale);
    void Drag(const Vec2& pixel);
    void Release();
    void WriteAxes(InputSystem& input) const;

    Component& ControlComponent() override { return *this; }
    bool TakePointer(const Pointer& pointer, float canvasScale) override;
    void FollowPointer(const Pointer& pointer, bool over) override;
    bool LetGoOfPointer() override;
    bool WritesInput() const override { return true; }
    void WriteInput(InputSystem& input) override { WriteAxes(input); }
    void Rest(InputSystem& input) override;

protected:
    void OnDisable() override;

private:
    float RangeUnits() const;
    void PlaceKnob();

    Vec2 _value{0, 0};
    Vec2 _centre{0, 0};  // window pixels, where the grab found the area's centre
    float _scale = 1;
    int64_t _pointer = -1;
    bool _held = false;
};

}  // namespace hh
