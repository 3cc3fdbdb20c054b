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

namespace {
template <class V>
V* Slot(std::vector<std::pair<std::string, V>>& list, std::string_view name) {
    for (auto& [key, value] : list)
        if (key == name)
            return &value;
    return nullptr;
}
}  // namespace

float InputSystem::GetAxisRaw(std::string_view name) const {
    for (const auto& [key, value] : _axes)
        if (key == name)
            return value;
    return 0;
}
bool InputSystem::GetButton(std::string_view name) const {
    for (const auto& [key, value] : _buttons)
        if (key == name)
            return value;
    return false;
}
bool InputSystem::KeyPressed(std::string_view key) const {
    return false;
}

void InputSystem::SetControlAxis(std::string_view name, float value) {
    if (float* slot = Slot(_axes, name)) {
        // The larger deflection wins when two controls write one axis.
        if (std::fabs(value) > std::fabs(*slot))
            *slot = value;
        return;
    }
    _axes.emplace_back(std::string(name), value);
}
void InputSystem::SetControlButton(std::string_view name, bool held) {
    if (bool* slot = Slot(_buttons, name)) {
        *slot = *slot || held;
        return;
    }
    _buttons.emplace_back(std::string(name), held);
}

void InputSystem::PollInput() {
    for (auto& [name, value] : _axes)
        value = 0;
    for (auto& [name, held] : _buttons)
        held = false;
}

}  // namespace hh
