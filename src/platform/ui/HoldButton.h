/*
 * Counts the pointers resting on an on-screen button and reports the named input button as held
 * while the count is above zero. TakePointer adds a holder and LetGoOfPointer removes one, while
 * WriteInput passes the result on.
 */
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerControl.h"

namespace hh {

class InputSystem;

// An on-screen button that holds a named input button ("Fire1") while a pointer rests on it.
class HoldButton : public Component, public PointerControl {
public:
    static void DeclareFields(FieldTable<HoldButton>& table);

    std::string _buttonName = "Fire1";
    Color _normalColor{1, 1, 1, 1};
    Color _pressedColor{0.75f, 0.75f, 0.75f, 1};

    bool IsHeld() const { return _holders > 0; }
    void Grab() { ++_holders; }
    // The count stops at zero, so a release that arrives after OnDisable or ReleaseAll cannot make
    // it negative and swallow the next grab.
    void Release() {
        if (_holders > 0)
            --_holders;
    }
    void ReleaseAll() { _holders = 0; }
    void WriteButton(InputSystem& input) const;
    Color StateColor() const override { return IsHeld() ? _pressedColor : _normalColor; }

    Component& ControlComponent() override { return *this; }
    bool TakePointer(const Pointer& pointer, float canvasScale) override {
        Grab();
        return true;
    }
    // False, since letting go of a hold button is not a press.
    bool LetGoOfPointer() override {
        Release();
        return false;
    }
    bool WritesInput() const override { return true; }
    void WriteInput(InputSystem& input) override { WriteButton(input); }
    // Holders are dropped before the write, so input receives a released button.
    void Rest(InputSystem& input) override {
        ReleaseAll();
        WriteButton(input);
    }

protected:
    void OnDisable() override;

private:
    int _holders = 0;
};

}  // namespace hh
