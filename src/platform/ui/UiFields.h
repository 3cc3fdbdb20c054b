#pragma once

// Scene-file forms of the canvas's own field kinds: enumerations by name ("Radial",
// "MiddleCenter", "Circle"), their numbers also accepted.
#include "platform/core/FieldTraits.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiOperations.h"

namespace hh {

namespace detail {
// Index of `j` (a name from `names` or an index below `count`); throws a ContentError otherwise.
int ReadNamedEnum(const nlohmann::json& j, const char* const* names, int count, const char* what);
}  // namespace detail

#define HH_UI_NAMED_ENUM(Type, what, ...)                                            \
    template <>                                                                      \
    struct FieldTraits<Type> {                                                       \
        static void Read(const nlohmann::json& j, Type& v, FieldReadContext&) {      \
            static const char* const names[] = {__VA_ARGS__};                        \
            v = Type(detail::ReadNamedEnum(j, names, int(std::size(names)), what));  \
        }                                                                            \
        static void Copy(const Type& s, Type& d, const FieldCopyContext&) { d = s; } \
    };

HH_UI_NAMED_ENUM(FillMethod, "a fill method", "None", "Horizontal", "Vertical", "Radial")
HH_UI_NAMED_ENUM(SpriteShape, "a sprite shape", "None", "Circle", "Ring", "RoundedRect")
HH_UI_NAMED_ENUM(TextAlign, "a text alignment", "UpperLeft", "UpperCenter", "UpperRight",
                 "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter",
                 "LowerRight")
#undef HH_UI_NAMED_ENUM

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
