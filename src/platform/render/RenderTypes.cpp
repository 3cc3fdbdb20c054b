/*
 * Turns JSON into mesh kinds, textures, materials and body meshes, and keeps loaded body meshes
 * for reuse. The BodyMeshRef reader hands a name to LoadBodyMesh, which reads the file, checks and
 * parses it with the other field readers, and caches the result. Bad content throws while the file
 * is parsed; LoadBodyMesh turns that into a null result with an error text, and the BodyMeshRef
 * reader throws that text again for its own caller.
 */
#include "platform/render/RenderTypes.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Paths.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/FileRead.h"
#include "platform/core/NamedEnum.h"

namespace hh {

namespace {

// Indexed by enum value in MeshKindName, so the names must follow the order of MeshKind: Capsule
// is 2 and sits third.
const char* const kMeshNames[] = {"Box", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Ring"};
const char* const kTextureNames[] = {"None", "Checker", "Noise", "Planks", "Bricks", "Grass"};

Vec3 ReadVec3(const nlohmann::json& j) {
    Vec3 v;
    FieldReadContext ctx;
    FieldTraits<Vec3>::Read(j, v, ctx);
    return v;
}

}  // namespace

const char* MeshKindName(MeshKind kind) {
    return kMeshNames[size_t(kind)];
}

void FieldTraits<MeshKind>::Read(const nlohmann::json& j, MeshKind& v, FieldReadContext&) {
    v = ReadNamedEnum<MeshKind>(j, kMeshNames, "a mesh kind");
}
void FieldTraits<TextureKind>::Read(const nlohmann::json& j, TextureKind& v, FieldReadContext&) {
    v = ReadNamedEnum<TextureKind>(j, kTextureNames, "a texture");
}

// A value that is not an object is taken as a bare colour and leaves the other fields alone. In an
// object, absent keys leave their fields unchanged too, while an unknown key is an error.
void FieldTraits<Material>::Read(const nlohmann::json& j, Material& v, FieldReadContext& ctx) {
    if (!j.is_object()) {
        FieldTraits<Color>::Read(j, v._color, ctx);
        return;
    }
    for (const auto& [key, value] : j.items()) {
        if (key == "color")
            FieldTraits<Color>::Read(value, v._color, ctx);
        else if (key == "texture")
            FieldTraits<TextureKind>::Read(value, v._texture, ctx);
        else if (key == "textureScale")
            FieldTraits<float>::Read(value, v._textureScale, ctx);
        else if (key == "emission")
            FieldTraits<float>::Read(value, v._emission, ctx);
        else if (key == "palette")
            FieldTraits<std::vector<Color>>::Read(value, v._palette, ctx);
        else
            throw ContentError("unknown material key '" + key + "'");
    }
}

// Failures are not cached, so a later call tries the file again; `error` is written only on
// failure.
BodyMeshRef LoadBodyMesh(const std::string& name, std::string& error) {
    static std::unordered_map<std::string, BodyMeshRef> cache;
    // The assets directory is part of the key, so the same name under another directory is loaded
    // separately.
    const std::string key = Paths::AssetsDir() + "|" + name;
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    std::string path;
    if (!Paths::AssetPath("meshes", name, ".json", path)) {
        error = "bad body mesh name '" + name + "'";
        return nullptr;
    }
    std::string bytes, reason;
    if (!ReadRegularFile(path, file_caps::kMesh, bytes, reason)) {
        error = reason == "not found" ? "no body mesh '" + name + "' (" + path + ")"
                                      : path + ": body mesh cannot be read: " + reason;
        return nullptr;
    }
    auto mesh = std::make_shared<BodyMesh>();
    mesh->_name = name;
    try {
        if (const size_t nul = FindNulByte(bytes); nul != std::string::npos)
            throw ContentError("not valid JSON: a NUL byte at offset " + std::to_string(nul));
        const nlohmann::json doc = nlohmann::json::parse(bytes);
        // `contains` comes before the lookup, since `[]` on a const JSON object needs the key to
        // exist.
        if (!doc.is_object() || !doc.contains("parts") || !doc["parts"].is_object())
            throw ContentError("expected {\"parts\": {\"PartName\": {...}}}");
        FieldReadContext ctx;
        for (const auto& [part, desc] : doc["parts"].items()) {
            if (!desc.is_object())
                throw ContentError("part '" + part + "' is not an object");
            // Keys left out keep the defaults, a unit box at the origin; _hasPosition tells an
            // authored [0, 0, 0] from no position.
            BodyMesh::Part p;
            for (const auto& [k, value] : desc.items()) {
                if (k == "mesh")
                    FieldTraits<MeshKind>::Read(value, p._mesh, ctx);
                else if (k == "size")
                    p._size = ReadVec3(value);
                else if (k == "position")
                    p._position = ReadVec3(value), p._hasPosition = true;
                else
                    throw ContentError("part '" + part + "': unknown key '" + k + "'");
            }
            mesh->_parts[part] = p;
        }
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return nullptr;
    }
    // Stored only once the whole file has been read, so one that fails midway leaves no partial
    // mesh behind.
    cache[key] = mesh;
    return mesh;
}

void FieldTraits<BodyMeshRef>::Read(const nlohmann::json& j, BodyMeshRef& v, FieldReadContext&) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string())
        detail::FieldTypeError("a body mesh name", j);
    std::string error;
    v = LoadBodyMesh(j.get<std::string>(), error);
    if (!v)
        throw ContentError(error);
}

}  // namespace hh
