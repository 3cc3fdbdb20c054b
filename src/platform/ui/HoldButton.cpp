/*
 * Exposes the button's fields to scene files and carries its held state into the input system.
 */
#include "platform/ui/HoldButton.h"

#include "platform/core/ComponentType.h"
#include "platform/input/Input.h"
#include "platform/ui/UiFields.h"

namespace hh {

void HoldButton::DeclareFields(FieldTable<HoldButton>& table) {
    table.Field("_buttonName", &HoldButton::_buttonName)
        .Field("_normalColor", &HoldButton::_normalColor)
        .Field("_pressedColor", &HoldButton::_pressedColor);
}

void HoldButton::WriteButton(InputSystem& input) const {
    input.SetControlButton(_buttonName, IsHeld());
}

// A disabled button forgets its holders, so it cannot come back still held by a pointer from
// before.
void HoldButton::OnDisable() {
    _holders = 0;
}

}  // namespace hh
