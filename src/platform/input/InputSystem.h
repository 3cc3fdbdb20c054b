#pragma once

// STAND-IN with the agreed API only (see Input.h); the real input system replaces this file.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"

namespace hh {

class SdlEventListener;

struct Pointer {
    int64_t _id = 0;  // mouse: 0; touches: SDL finger id + 1; scripts: 0
    Vec2 _position{0, 0};
    bool _began = false;
    bool _ended = false;
};

class InputSystem : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;

    static InputSystem* Current();

    bool PointerDown() const;
    bool PointerUp() const;
    bool PointerHeld() const;
    Vec2 PointerPosition() const;
    const std::vector<Pointer>& Pointers() const { return _pointers; }
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool KeyPressed(std::string_view key) const;
    void SetControlAxis(std::string_view name, float value);
    void SetControlButton(std::string_view name, bool held);
    void SetScreenSize(Vec2 pixels) { _screenSize = pixels; }
    Vec2 ScreenSize() const { return _screenSize; }
    void AddSdlListener(SdlEventListener* listener) {}

    void PollInput() override;

private:
    std::vector<Pointer> _pointers;
    // Few names: a linear search by view builds no strings per frame.
    std::vector<std::pair<std::string, float>> _axes;
    std::vector<std::pair<std::string, bool>> _buttons;
    Vec2 _screenSize{1280, 720};
    InputSystem* _previous = nullptr;
};

}  // namespace hh
