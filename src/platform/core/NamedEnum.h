#pragma once

#include <cstddef>
#include <string>

#include "platform/core/FieldTraitsFwd.h"

namespace hh {

// Scene files name enumerations by their names ("MiddleCenter", "Radial") rather than numbers,
// so reordering an enumeration never silently changes what a file means. `Json` is the file's
// document type, left open so this header needs no JSON library.
template <class E, std::size_t N, class Json>
E ReadNamedEnum(const Json& j, const char* const (&names)[N], const char* what) {
    if (j.is_string()) {
        const std::string& name = j.template get_ref<const std::string&>();
        for (std::size_t i = 0; i < N; ++i)
            if (name == names[i])
                return E(i);
    }
    std::string expected = std::string(what) + " (one of ";
    for (std::size_t i = 0; i < N; ++i)
        expected += (i ? ", " : "") + std::string(names[i]);
    detail::FieldTypeError((expected + ")").c_str(), j);
}

// FieldTraits for an enumeration read by name; `Names` is a class with a static array `kNames`.
template <class E, class Names>
struct NamedEnumTraits {
    template <class Json>
    static void Read(const Json& j, E& v, FieldReadContext&) {
        v = ReadNamedEnum<E>(j, Names::kNames, Names::kWhat);
    }
    static void Copy(const E& s, E& d, const FieldCopyContext&) { d = s; }
};

}  // namespace hh
