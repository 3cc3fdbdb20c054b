/*
 * Connects the canvas components to scene loading: it defines the field tables of CanvasGroup and
 * Mask and registers each canvas component type with its table.
 */
#include "platform/core/ComponentType.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiFields.h"

namespace hh {

void CanvasGroup::DeclareFields(FieldTable<CanvasGroup>& table) {
    table.Field("_alpha", &CanvasGroup::_alpha)
        .Field("_interactable", &CanvasGroup::_interactable)
        .Field("_blocksRaycasts", &CanvasGroup::_blocksRaycasts);
}

void Mask::DeclareFields(FieldTable<Mask>& table) {
    table.Field("_showMaskGraphic", &Mask::_showMaskGraphic);
}

// The strings are the type names that scene files use, and button bindings compare their "type"
// with a component's type name, so renaming one breaks the scenes that mention it.
void RegisterUiComponents() {
    ComponentRegistry& r = ComponentRegistry::Instance();
    r.Register<Canvas>("Canvas", &Canvas::DeclareFields);
    r.Register<RectTransform>("RectTransform", &RectTransform::DeclareFields);
    r.Register<Image>("Image", &Image::DeclareFields);
    r.Register<Text>("Text", &Text::DeclareFields);
    r.Register<Button>("Button", &Button::DeclareFields);
    r.Register<Mask>("Mask", &Mask::DeclareFields);
    r.Register<CanvasGroup>("CanvasGroup", &CanvasGroup::DeclareFields);
    r.Register<Joystick>("Joystick", &Joystick::DeclareFields);
    r.Register<HoldButton>("HoldButton", &HoldButton::DeclareFields);
}

}  // namespace hh
