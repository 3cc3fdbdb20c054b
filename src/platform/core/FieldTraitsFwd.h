#pragma once

// What a header needs to declare how its own types are read from files and to name a
// component's field table, without the JSON library itself: a small component stays small to
// compile. The readers' bodies, and the field tables, include FieldTraits.h and
// ComponentType.h in the source files that define them.
#include <nlohmann/json_fwd.hpp>

#include "platform/core/FieldContext.h"

namespace hh {

// How one field type is read from a file and copied with a template. Subsystems specialise it
// for their own asset types (sound clips, sprites, meshes).
template <class V, class Enable = void>
struct FieldTraits;

// A component type's fields, declared in its DeclareFields.
template <class T>
class FieldTable;

namespace detail {
[[noreturn]] void FieldTypeError(const char* expected, const nlohmann::json& got);
}  // namespace detail

}  // namespace hh
