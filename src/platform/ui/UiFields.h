#pragma once

// Scene-file forms of the canvas's own field kinds: sprite shapes by name ("Circle") and
// button bindings. Fill methods and text alignments read as Draw2D.h declares.
#include "platform/core/FieldTraits.h"
#include "platform/core/NamedEnum.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiOperations.h"

namespace hh {

struct SpriteShapeNames {
    static constexpr const char* kNames[] = {"None", "Circle", "Ring", "RoundedRect", "EdgeGlow"};
    static constexpr const char* kWhat = "a sprite shape";
};
template <>
struct FieldTraits<SpriteShape> : NamedEnumTraits<SpriteShape, SpriteShapeNames> {};

// A button binding; the target is resolved after the whole file is read, and an unknown
// object, component type, operation or a wrong argument is a content error.
template <>
struct FieldTraits<UiCall> {
    static void Read(const nlohmann::json& j, UiCall& v, FieldReadContext& ctx);
    static void Copy(const UiCall& s, UiCall& d, const FieldCopyContext& c) {
        d = s;
        d._component = Handle<Component>::FromId(c.Map(s._component.Id()));
    }
};

}  // namespace hh
