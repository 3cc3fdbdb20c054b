#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerControl.h"

namespace hh {

class InputSystem;

// An on-screen button that holds a named input button ("Fire1") while a pointer rests on it.
class HoldButton : public PointerControl {
public:
    static void DeclareFields(FieldTable<HoldButton>& table);

    std::string _buttonName = "Fire1";
    Color _normalColor{1, 1, 1, 1};
    Color _pressedColor{0.75f, 0.75f, 0.75f, 1};

    bool IsHeld() const { return _holders > 0; }

    // Driven by the canvas system: every pointer on it holds it.
    bool PointerDown(int64_t, const Vec2&, float) override {
        ++_holders;
        return true;
    }
    void PointerMove(const Vec2&, bool) override {}
    bool PointerUp(bool) override {
        if (_holders > 0)
            --_holders;
        return false;
    }
    Color StateColor() const override { return IsHeld() ? _pressedColor : _normalColor; }
    // Its input button, every frame it is shown.
    void WriteInput(InputSystem& input) const override;
    void LetGoAll() override { _holders = 0; }

protected:
    void OnDisable() override;

private:
    int _holders = 0;
};

}  // namespace hh
