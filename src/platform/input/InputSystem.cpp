#include "platform/input/InputSystem.h"

#include <cmath>

// STAND-IN (see Input.h): control values only; no devices.
namespace hh {

namespace {
InputSystem* gCurrent = nullptr;
}

InputSystem::InputSystem() : _previous(gCurrent) {
    gCurrent = this;
}
InputSystem::~InputSystem() {
    if (gCurrent == this)
        gCurrent = _previous;
}
InputSystem* InputSystem::Current() {
    return gCurrent;
}

bool InputSystem::PointerDown() const {
    return !_pointers.empty() && _pointers[0]._began;
}
bool InputSystem::PointerUp() const {
    return !_pointers.empty() && _pointers[0]._ended;
}
bool InputSystem::PointerHeld() const {
    return !_pointers.empty() && !_pointers[0]._ended;
}
Vec2 InputSystem::PointerPosition() const {
    return _pointers.empty() ? Vec2(0, 0) : _pointers[0]._position;
}

float InputSystem::GetAxisRaw(std::string_view name) const {
    auto it = _axes.find(std::string(name));
    return it == _axes.end() ? 0.0f : it->second;
}
bool InputSystem::GetButton(std::string_view name) const {
    auto it = _buttons.find(std::string(name));
    return it != _buttons.end() && it->second;
}
bool InputSystem::KeyPressed(std::string_view key) const {
    return false;
}

void InputSystem::SetControlAxis(std::string_view name, float value) {
    _axes[std::string(name)] = value;
}
void InputSystem::SetControlButton(std::string_view name, bool held) {
    _buttons[std::string(name)] = held;
}

void InputSystem::PollInput() {
    for (auto& [name, value] : _axes)
        value = 0;
    for (auto& [name, held] : _buttons)
        held = false;
}

}  // namespace hh
