#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Draw2D.h"

namespace hh {

// One glyph or line rectangle of laid-out text: positions in text space (y down), texture
// coordinates in the shared atlas.
struct GlyphQuad {
    Vec2 _min, _max;
    Vec2 _uvMin, _uvMax;
    float _shear;  // x offset per unit of height above the bottom (italic without a font)
    Color _color;
};

// The game's text face (DejaVu Sans in four styles) baked once into one single-channel atlas.
// Layout and measuring need no GPU, so the canvas lays out the same with or without a window.
class Font {
public:
    // The game's font: from the assets folder's "fonts" (where the build puts it, and all a
    // phone has), else from the system's DejaVu folders.
    static Font& Shared();
    // Bakes the faces from the first of `folders` (each ending in '/') that holds each file.
    explicit Font(const std::vector<std::string>& folders);

    bool Loaded() const { return _loaded; }
    // Where the regular face came from; empty when it was found nowhere.
    const std::string& Folder() const { return _folder; }
    int AtlasWidth() const { return kAtlasWidth; }
    int AtlasHeight() const { return kAtlasHeight; }
    const std::vector<uint8_t>& Atlas() const { return _atlas; }
    // A solid texel of the atlas, under every texel around it: lines drawn with the text, and
    // plain quads drawn with the glyphs, read it.
    static Vec2 WhiteUv() { return {1.5f / kAtlasWidth, (kPackHeight + 1.5f) / kAtlasHeight}; }

    // Lays `text` out with lines `size` high, aligned in the box [boxMin, boxMax]; appends to
    // `out`. With `rich`, the tags <b> <i> <u> <s> <color=#rrggbb> and their closing forms
    // change the style of the text between them.
    void Layout(std::string_view text, float size, uint8_t style, Color color, TextAlign align,
                Vec2 boxMin, Vec2 boxMax, bool rich, std::vector<GlyphQuad>& out) const;
    Vec2 Measure(std::string_view text, float size, uint8_t style, bool rich) const;

private:
    static constexpr int kAtlasWidth = 2048, kAtlasHeight = 1028, kPackHeight = 1024;
    static constexpr int kFirst = 32, kCount = 224;
    static constexpr float kBakeSize = 48;
    struct Glyph {
        uint16_t x0, y0, x1, y1;
        float xoff, yoff, xoff2, yoff2, advance;
    };
    struct Face {
        Glyph _glyphs[kCount];
        float _ascent = 0;
        bool _loaded = false;
    };
    template <class Fn>
    void Walk(std::string_view text, float size, uint8_t style, Color color, bool rich,
              Fn&& fn) const;
    float Advance(int face, uint32_t cp) const;
    Face _faces[4];  // normal, bold, italic, bold italic
    std::vector<uint8_t> _atlas;
    bool _loaded = false;
    std::string _folder;
};

}  // namespace hh
