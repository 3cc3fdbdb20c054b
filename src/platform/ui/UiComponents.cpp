#include "platform/ui/Ui.h"

namespace hh {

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
