#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/FieldTraitsFwd.h"
#include "platform/core/Math.h"
#include "platform/render/Draw2D.h"

namespace hh {

// Primitive shapes the renderer generates. Sizes are full extents along the local axes: a
// sphere of size (1, 1, 1) has diameter 1; capsules, cylinders and cones stand along y; a
// plane lies in xz facing +y, and so does a ring (a flat band whose inner edge is at 0.8 of
// its outer one: markers painted on the ground).
enum class MeshKind : uint8_t { Box, Sphere, Capsule, Cylinder, Cone, Plane, Ring };
constexpr int kMeshKinds = 7;
static_assert(int(MeshKind::Ring) + 1 == kMeshKinds, "tables sized by kind");
// The kinds that lie in their own xz plane: one normal for the whole mesh, no back faces.
constexpr bool IsFlat(MeshKind kind) {
    return kind == MeshKind::Plane || kind == MeshKind::Ring;
}

// Patterns the fragment shader generates from the object-space position, so a textured
// material costs no texture fetch and no extra draw call.
enum class TextureKind : uint8_t { None, Checker, Noise, Planks, Bricks, Grass };

// Colour and surface of a mesh. A character skin also carries a palette: body part slot 0
// takes `_color`, slot k takes `_palette[k - 1]` (or `_color` when the palette is shorter).
struct Material {
    Color _color;
    TextureKind _texture = TextureKind::None;
    float _textureScale = 1;
    float _emission = 0;  // 0: lit; 1: fully self-lit (lamps, signs)
    std::vector<Color> _palette;

    Color SlotColor(int slot) const {
        if (slot <= 0 || size_t(slot) > _palette.size())
            return _color;
        return _palette[size_t(slot - 1)];
    }
    bool operator==(const Material&) const = default;
};

// The shape of a character body: for each body-part object name, the primitive it shows and
// where it sits on its bone. Read from assets/meshes/NAME.json and shared by every user.
struct BodyMesh {
    struct Part {
        MeshKind _mesh = MeshKind::Box;
        Vec3 _size{1, 1, 1};
        Vec3 _position{0, 0, 0};
        bool _hasPosition = false;
    };
    std::string _name;
    std::unordered_map<std::string, Part> _parts;
};
using BodyMeshRef = std::shared_ptr<const BodyMesh>;

// A body mesh by name, read once and kept; null with `error` set when it cannot be read.
BodyMeshRef LoadBodyMesh(const std::string& name, std::string& error);

const char* MeshKindName(MeshKind kind);

template <>
struct FieldTraits<MeshKind> {
    static void Read(const nlohmann::json& j, MeshKind& v, FieldReadContext&);
    static void Copy(const MeshKind& s, MeshKind& d, const FieldCopyContext&) { d = s; }
};
template <>
struct FieldTraits<TextureKind> {
    static void Read(const nlohmann::json& j, TextureKind& v, FieldReadContext&);
    static void Copy(const TextureKind& s, TextureKind& d, const FieldCopyContext&) { d = s; }
};
// A material: a colour ("#rrggbb" or [r, g, b]) or {"color", "texture", "textureScale",
// "emission", "palette": [colour, ...]}.
template <>
struct FieldTraits<Material> {
    static void Read(const nlohmann::json& j, Material& v, FieldReadContext&);
    static void Copy(const Material& s, Material& d, const FieldCopyContext&) { d = s; }
};
// A body mesh by asset name; null reads as "keep the parts as authored".
template <>
struct FieldTraits<BodyMeshRef> {
    static void Read(const nlohmann::json& j, BodyMeshRef& v, FieldReadContext&);
    static void Copy(const BodyMeshRef& s, BodyMeshRef& d, const FieldCopyContext&) { d = s; }
};

}  // namespace hh
