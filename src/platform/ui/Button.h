#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/ui/PointerControl.h"
#include "platform/ui/UiOperations.h"

namespace hh {

class InputSystem;

// A tap target. A press is a pointer that went down on it and is released over it, or its key;
// either runs the operations bound in the scene file (`_onClick`), then those added in code.
// It tints the graphic on its own object to show its state.
class Button : public Component, public PointerControl {
public:
    static void DeclareFields(FieldTable<Button>& table);

    bool _interactable = true;
    Color _normalColor{1, 1, 1, 1};
    Color _pressedColor{0.75f, 0.75f, 0.75f, 1};
    Color _disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
    std::vector<UiCall> _onClick;
    std::string _key;     // a key that presses it too ("E"); empty for none
    std::string _altKey;  // a second such key (Resume answers Escape and Return alike)

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    void AddListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { _listeners.clear(); }

    // What a tap or the key does; callers check that the button can be pressed.
    void Press() override;
    // Whether one of its keys went down this frame.
    bool KeyPressed(const InputSystem& input) const;
    // A pointer holds it down and is still over it.
    bool IsPressed() const { return _pressed; }
    Color StateColor() const override {
        return !_interactable ? _disabledColor : (_pressed ? _pressedColor : _normalColor);
    }

    Component& ControlComponent() override { return *this; }
    bool TakePointer(const Pointer& pointer, float canvasScale) override { return _interactable; }
    void FollowPointer(const Pointer& pointer, bool over) override;
    bool LetGoOfPointer() override { return _interactable; }

private:
    friend struct UiSystemData;
    std::vector<std::function<void()>> _listeners;
    bool _pressed = false;
};

}  // namespace hh
