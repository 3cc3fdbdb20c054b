#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/EnabledList.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/core/ServerMember.h"
#include "platform/render/RenderTypes.h"

namespace hh {

// Rich text standing in the 3D scene (the menu boards' entries). It lies in its object's xy
// plane, reading along +x, seen from the -z side. `_fontStyle` holds FontStyle bits for the
// whole label; inline tags <b>, <i>, <u>, <s> and <color=#rrggbb> style parts of the text.
class TextLabel3D : public ServerMember<TextLabel3D, EnabledList<TextLabel3D>> {
public:
    std::string _text;
    float _fontSize = 1;  // line height in world units
    Color _color{1, 1, 1, 1};
    int _fontStyle = kFontNormal;
    TextAlign _alignment = TextAlign::MiddleCenter;

    static void DeclareFields(FieldTable<TextLabel3D>& t);

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    uint8_t FontStyleBits() const { return uint8_t(_fontStyle); }
    void SetFontStyle(uint8_t style) { _fontStyle = style; }
};

}  // namespace hh
