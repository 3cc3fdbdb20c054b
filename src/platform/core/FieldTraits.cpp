/*
 * Reads colours from JSON, looks up object references through the functions in a read context, and
 * words the error for a value of the wrong kind. Bad content leaves as a thrown ContentError, so a
 * caller that gets control back has a usable result.
 */
#include "platform/core/FieldTraits.h"

#include <cstdlib>

namespace hh {

namespace detail {

void FieldTypeError(const char* expected, const nlohmann::json& got) {
    std::string shown = got.dump();
    // Text over 60 bytes keeps its first 57 and gains three dots, so at most 60 are shown.
    if (shown.size() > 60)
        shown = shown.substr(0, 57) + "...";
    throw ContentError(std::string("expected ") + expected + ", got " + shown);
}

Object* ResolveObjectPath(const FieldReadContext& ctx, const nlohmann::json& j) {
    if (j.is_object()) {
        if (!j.contains("prefab") || !j["prefab"].is_string())
            throw ContentError("a reference object needs a \"prefab\" name, got " + j.dump());
        const std::string name = j["prefab"].get<std::string>();
        // A context without a lookup function gives the same error as a name that is not found;
        // null is never returned.
        Object* t = ctx._findPrefab ? ctx._findPrefab(name) : nullptr;
        if (!t)
            throw ContentError("unknown prefab '" + name + "'");
        return t;
    }
    const std::string path = j.get<std::string>();
    Object* o = ctx._findObject ? ctx._findObject(path) : nullptr;
    if (!o)
        throw ContentError("no object at path '" + path + "'");
    return o;
}

}  // namespace detail

static float HexByte(const std::string& s, size_t at) {
    return float(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
}

void FieldTraits<Color>::Read(const nlohmann::json& j, Color& v, FieldReadContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // The digits are all checked here because HexByte cannot report a bad one. "#ff8000"
        // becomes 1, 128/255, 0 with alpha 1.
        const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok)
            detail::FieldTypeError("a colour \"#rrggbb\"", j);
        v = {HexByte(s, 1), HexByte(s, 3), HexByte(s, 5), s.size() == 9 ? HexByte(s, 7) : 1.0f};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        detail::FieldTypeError("a colour [r, g, b(, a)]", j);
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number())
            detail::FieldTypeError("a colour [r, g, b(, a)]", j);
        c[i] = j[i].get<float>();
    }
    v = {c[0], c[1], c[2], c[3]};
}

}  // namespace hh
