#pragma once

#include <string>

#include "platform/render/Draw2D.h"
#include "platform/ui/Graphic.h"

namespace hh {

// A label aligned inside its rect. The font size is in canvas units, so it scales with the
// screen like everything else on the canvas.
class Text : public Graphic {
public:
    Text() { _raycastTarget = false; }
    static void DeclareFields(FieldTable<Text>& table);

    std::string _text;
    float _fontSize = 32;
    TextAlign _alignment = TextAlign::MiddleCenter;
    uint8_t _style = kFontNormal;  // FontStyle bits

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
};

}  // namespace hh
