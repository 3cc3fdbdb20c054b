/*
 * Lists the fields a label reads from scene files and rewrites a label found through an enclosing
 * object.
 */
#include "platform/ui/Text.h"

#include "platform/core/ComponentType.h"
#include "platform/ui/UiFields.h"

namespace hh {

void Text::DeclareFields(FieldTable<Text>& table) {
    DeclareGraphicFields(table);
    table.Field("_text", &Text::_text)
        .Field("_fontSize", &Text::_fontSize)
        .Field("_alignment", &Text::_alignment)
        .Field("_style", &Text::_style)
        .Field("_outlineColor", &Text::_outlineColor)
        .Field("_outlineWidth", &Text::_outlineWidth);
}

bool SetTextIn(Object* node, std::string text) {
    Text* label = node ? node->GetComponentInChildren<Text>(true) : nullptr;
    if (label)
        label->SetText(std::move(text));
    // Reports that a label was found, not that its text changed: writing the same string again
    // still gives true.
    return label != nullptr;
}

}  // namespace hh
