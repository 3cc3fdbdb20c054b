/*
 * Converts JSON values into typed fields and copies fields from a template to its copy. Read
 * checks the kind of the JSON value first and throws a ContentError on a mismatch. Plain values
 * are then stored at once, while object and component references are handed to the context's Defer
 * and resolved by the callback. Copy assigns plain values but passes handle ids through the copy
 * context's Map. Vectors apply the element type's own traits to each item, so both rules carry
 * over to lists.
 */
#pragma once

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/FieldContext.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hh {

namespace detail {
Object* ResolveObjectPath(const FieldReadContext& ctx, const nlohmann::json& j);
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static void Read(const nlohmann::json& j, bool& v, FieldReadContext&) {
        if (!j.is_boolean())
            detail::FieldTypeError("a boolean", j);
        v = j.get<bool>();
    }
    static void Copy(const bool& s, bool& d, const FieldCopyContext&) { d = s; }
};

// Takes the integral types except bool, which has its own reader. A JSON number written as 3.0 is
// a float to the library and is refused.
template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static void Read(const nlohmann::json& j, V& v, FieldReadContext&) {
        if (!j.is_number_integer())
            detail::FieldTypeError("an integer", j);
        const auto value = j.get<int64_t>();
        // The comparison is made in 64 bits before narrowing: 300 for a uint8_t throws here, where
        // a bare cast would store 44.
        if (value < int64_t(std::numeric_limits<V>::min()) ||
            value > int64_t(std::numeric_limits<V>::max()))
            throw ContentError("integer out of range: " + j.dump());
        v = V(value);
    }
    static void Copy(const V& s, V& d, const FieldCopyContext&) { d = s; }
};

// The assertion depends on V, so it fires only when an enumeration without its own specialisation
// is used as a field.
template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_enum_v<V>>> {
    // A number in a file would silently change meaning when the enumeration is reordered and
    // could hold a value no code handles: enumerations are read by name.
    static_assert(sizeof(V) == 0, "give this enumeration a FieldTraits of NamedEnumTraits");
    static void Read(const nlohmann::json&, V&, FieldReadContext&) {}
    static void Copy(const V& s, V& d, const FieldCopyContext&) { d = s; }
};

namespace detail {
// A number that is an infinity once it is a float (1e308) would reach the game as one.
inline float FiniteFloat(const nlohmann::json& j) {
    // Checked as a double because converting a value beyond float's range is undefined. 1e39 is
    // finite as a double but above float's maximum of about 3.4e38, so it throws.
    const double value = j.get<double>();
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
        throw ContentError("number out of range: " + j.dump());
    return float(value);
}
// NaN compares false, so it does not count as non-negative. The vector overloads need every
// component to pass.
inline bool IsNonNegative(float v) {
    return v >= 0;
}
inline bool IsNonNegative(const Vec2& v) {
    return v.x >= 0 && v.y >= 0;
}
inline bool IsNonNegative(const Vec3& v) {
    return v.x >= 0 && v.y >= 0 && v.z >= 0;
}
template <class V, class = std::enable_if_t<std::is_integral_v<V>>>
bool IsNonNegative(V v) {
    return v >= 0;
}
}  // namespace detail

template <>
struct FieldTraits<float> {
    static void Read(const nlohmann::json& j, float& v, FieldReadContext&) {
        if (!j.is_number())
            detail::FieldTypeError("a number", j);
        v = detail::FiniteFloat(j);
    }
    static void Copy(const float& s, float& d, const FieldCopyContext&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    static void Read(const nlohmann::json& j, std::string& v, FieldReadContext&) {
        if (!j.is_string())
            detail::FieldTypeError("a string", j);
        v = j.get<std::string>();
    }
    static void Copy(const std::string& s, std::string& d, const FieldCopyContext&) { d = s; }
};

namespace detail {
// Writes N consecutive floats from `out`; the callers pass the address of x and rely on y and z
// following it in memory. The size is checked before indexing, since a const JSON array must not
// be indexed past its end. A bad element throws after the earlier ones were written: [1, "a", 3]
// leaves out[0] at 1.
template <int N>
void ReadFloats(const nlohmann::json& j, float* out, const char* expected) {
    if (!j.is_array() || j.size() != N)
        FieldTypeError(expected, j);
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number())
            FieldTypeError(expected, j);
        out[i] = FiniteFloat(j[i]);
    }
}
}  // namespace detail

template <>
struct FieldTraits<Vec2> {
    static void Read(const nlohmann::json& j, Vec2& v, FieldReadContext&) {
        detail::ReadFloats<2>(j, &v.x, "an array of 2 numbers");
    }
    static void Copy(const Vec2& s, Vec2& d, const FieldCopyContext&) { d = s; }
};
template <>
struct FieldTraits<Vec3> {
    static void Read(const nlohmann::json& j, Vec3& v, FieldReadContext&) {
        detail::ReadFloats<3>(j, &v.x, "an array of 3 numbers");
    }
    static void Copy(const Vec3& s, Vec3& d, const FieldCopyContext&) { d = s; }
};
// Rotations are written as Euler angles in degrees [x, y, z].
template <>
struct FieldTraits<Quat> {
    static void Read(const nlohmann::json& j, Quat& v, FieldReadContext&) {
        // The angles go into a local first, so a bad array throws with `v` untouched.
        Vec3 e;
        detail::ReadFloats<3>(j, &e.x, "an array of 3 angles in degrees");
        v = math::FromEuler(e);
    }
    static void Copy(const Quat& s, Quat& d, const FieldCopyContext&) { d = s; }
};
// Colours: [r, g, b] or [r, g, b, a] from 0 to 1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> {
    static void Read(const nlohmann::json& j, Color& v, FieldReadContext&);
    static void Copy(const Color& s, Color& d, const FieldCopyContext&) { d = s; }
};

// An object reference: a path ("Player Root/Player") or {"prefab": "Name"} for a template.
template <>
struct FieldTraits<Handle<Object>> {
    static void Read(const nlohmann::json& j, Handle<Object>& v, FieldReadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        // The kind is checked now so that a wrong value fails inside Read, and so that the
        // resolver can take anything but an object to be a string.
        if (!j.is_string() && !j.is_object())
            detail::FieldTypeError("an object path", j);
        // The callback holds `v` and `ctx` by reference and the JSON by value. The field must stay
        // at its address and the context must live until the callback has run; the document itself
        // may go earlier.
        ctx.Defer([&v, j, &ctx] { v = detail::ResolveObjectPath(ctx, j); });
    }
    static void Copy(const Handle<Object>& s, Handle<Object>& d, const FieldCopyContext& c) {
        // Works on the id alone, so the target is not resolved here; Map chooses the id that the
        // copy holds.
        d = Handle<Object>::FromId(c.Map(s.Id()));
    }
};

// A component reference: the component of that type on the object at the path.
template <class T>
struct FieldTraits<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(const nlohmann::json& j, Handle<T>& v, FieldReadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string() && !j.is_object())
            detail::FieldTypeError("an object path", j);
        // The same lifetime rules hold as for an object reference. The object needs no null check
        // because the resolver throws when it finds none, but a missing component must be caught
        // here, or the handle would silently end up empty.
        ctx.Defer([&v, j, &ctx] {
            Object* o = detail::ResolveObjectPath(ctx, j);
            T* t = o->GetComponent<T>();
            if (!t)
                throw ContentError("object '" + o->Path() + "' has no component of the type");
            v = t;
        });
    }
    static void Copy(const Handle<T>& s, Handle<T>& d, const FieldCopyContext& c) {
        d = Handle<T>::FromId(c.Map(s.Id()));
    }
};

template <class V>
struct FieldTraits<std::vector<V>> {
    static void Read(const nlohmann::json& j, std::vector<V>& v, FieldReadContext& ctx) {
        if (!j.is_array())
            detail::FieldTypeError("an array", j);
        v.clear();
        // Sized once before any element is read, because reference readers keep the address of
        // v[i] for later. Growing the vector item by item could move the elements and leave those
        // addresses dangling.
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // Each level puts its index in front, so an error in a nested list reads like "[2]:
            // [0]: expected a number, got true".
            try {
                FieldTraits<V>::Read(j[i], v[i], ctx);
            } catch (const ContentError& e) {
                throw ContentError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    // Copied item by item so that handles in the list are remapped; assigning the whole vector
    // would keep the template's ids.
    static void Copy(const std::vector<V>& s, std::vector<V>& d, const FieldCopyContext& c) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i)
            FieldTraits<V>::Copy(s[i], d[i], c);
    }
};

}  // namespace hh
