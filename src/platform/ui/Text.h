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
    // An outline around the glyphs, so a label reads on any ground; a transparent colour
    // (the default) draws none. Its alpha is multiplied by the text's own, so it fades with it.
    Color _outlineColor{0, 0, 0, 0};
    float _outlineWidth = 2;  // canvas units

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
};

// Writes `text` into the first text on `node` or below it, inactive ones included: a frame's or
// a button's label may sit on a child. False when there is no node or no text.
bool SetTextIn(Object* node, std::string text);

}  // namespace hh
