/*
 * Lists the label's public data members in the field table, each under its own name, which ties
 * these strings to the members.
 */
#include "platform/render/TextLabel3D.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"

namespace hh {

void TextLabel3D::DeclareFields(FieldTable<TextLabel3D>& t) {
    t.Field("_text", &TextLabel3D::_text)
        .Field("_fontSize", &TextLabel3D::_fontSize)
        .Field("_color", &TextLabel3D::_color)
        .Field("_fontStyle", &TextLabel3D::_fontStyle)
        .Field("_alignment", &TextLabel3D::_alignment);
}

}  // namespace hh
