#include "platform/ui/Button.h"

#include "platform/core/ComponentType.h"
#include "platform/input/Input.h"
#include "platform/ui/UiFields.h"

namespace hh {

void Button::DeclareFields(FieldTable<Button>& table) {
    table.Field("_interactable", &Button::_interactable)
        .Field("_normalColor", &Button::_normalColor)
        .Field("_pressedColor", &Button::_pressedColor)
        .Field("_disabledColor", &Button::_disabledColor)
        .Field("_onClick", &Button::_onClick)
        .Field("_key", &Button::_key)
        .Field("_altKey", &Button::_altKey);
}

void Button::FollowPointer(const Pointer& pointer, bool over) {
    // Shown pressed while the pointer that went down on it rests over it.
    _pressed = !pointer._ended && over;
}

void Button::Press() {
    for (const UiCall& call : _onClick)
        call.Invoke();
    // A listener may add or remove listeners; run the ones present when the press happened.
    const size_t count = _listeners.size();
    for (size_t i = 0; i < count && i < _listeners.size(); ++i)
        _listeners[i]();
}

bool Button::KeyPressed(const InputSystem& input) const {
    return (!_key.empty() && input.KeyPressed(_key)) ||
           (!_altKey.empty() && input.KeyPressed(_altKey));
}

}  // namespace hh
