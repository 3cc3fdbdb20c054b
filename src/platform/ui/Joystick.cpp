/*
 * Turns a pointer's offset from the stick's centre into a value of length at most one, moves the
 * knob to match and writes the value to two input axes. Grab fixes the centre and scale, Drag
 * updates the value until Release zeroes it, and the PointerControl methods forward to these.
 */
#include "platform/ui/Joystick.h"

#include <algorithm>

#include "platform/core/ComponentType.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFields.h"

namespace hh {

void Joystick::DeclareFields(FieldTable<Joystick>& table) {
    table.Field("_horizontalAxis", &Joystick::_horizontalAxis)
        .Field("_verticalAxis", &Joystick::_verticalAxis)
        .Field("_knob", &Joystick::_knob)
        .Field("_range", &Joystick::_range);
}

// Without a set range, a 200 by 120 area gives 0.5 * 120 = 60 units. The floor of 1 keeps Drag
// from dividing by zero while the area has no size yet.
float Joystick::RangeUnits() const {
    if (_range > 0)
        return _range;
    const RectTransform* rect = GetObject().GetComponent<RectTransform>();
    const Vec2 size = rect ? rect->RectSize() : Vec2(200, 200);
    return std::max(1.0f, 0.5f * std::min(size.x, size.y));
}

bool Joystick::Grab(int64_t pointer, const Vec2& pixel, float canvasScale) {
    if (_held)
        return false;
    const RectTransform* rect = GetObject().GetComponent<RectTransform>();
    _centre = rect ? rect->ScreenCenter() : pixel;
    _scale = canvasScale > 0 ? canvasScale : 1;
    _pointer = pointer;
    // Must be set before Drag, which ignores a stick that is not held.
    _held = true;
    Drag(pixel);
    return true;
}

void Joystick::Drag(const Vec2& pixel) {
    if (!_held)
        return;
    // The range goes from canvas units to pixels: 100 units at scale 2 are 200 pixels, so a
    // pointer 100 right of and 50 above the centre gives (0.5, 0.25).
    const float rangePixels = RangeUnits() * _scale;
    // Window pixels grow downwards; the stick's vertical axis points up.
    Vec2 v((pixel.x - _centre.x) / rangePixels, (_centre.y - pixel.y) / rangePixels);
    const float length = glm::length(v);
    if (length > 1)
        v /= length;
    _value = v;
    PlaceKnob();
}

void Joystick::Release() {
    _held = false;
    _pointer = -1;
    _value = {0, 0};
    PlaceKnob();
}

// The knob's position is in canvas units with y up, as the value is, so the pixel scale plays no
// part.
void Joystick::PlaceKnob() {
    if (Object* knob = _knob.Get())
        if (auto* rect = knob->GetComponent<RectTransform>())
            rect->_anchoredPosition = _value * RangeUnits();
}

void Joystick::WriteAxes(InputSystem& input) const {
    input.SetControlAxis(_horizontalAxis, _value.x);
    input.SetControlAxis(_verticalAxis, _value.y);
}

bool Joystick::TakePointer(const Pointer& pointer, float canvasScale) {
    // A second finger on a stick that is already held does nothing.
    return Grab(pointer._id, pointer._position, canvasScale);
}

void Joystick::FollowPointer(const Pointer& pointer, bool over) {
    Drag(pointer._position);
}

bool Joystick::LetGoOfPointer() {
    Release();
    return false;
}

void Joystick::Rest(InputSystem& input) {
    Release();
    WriteAxes(input);
}

void Joystick::OnDisable() {
    Release();
}

}  // namespace hh
