#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/NamedEnum.h"

namespace hh {

// What the screen-space canvas hands the renderer each frame: quads and texts in window
// pixels (origin at the top left, y down), drawn in the order given, each clipped to its rect.
struct ClipRect {
    float _x0 = -1e9f, _y0 = -1e9f, _x1 = 1e9f, _y1 = 1e9f;
};

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial };

// Scene-file forms of the 2D enumerations live beside them, so the canvas and the 3D labels
// read them the one same way.
struct FillMethodNames {
    static constexpr const char* kNames[] = {"None", "Horizontal", "Vertical", "Radial"};
    static constexpr const char* kWhat = "a fill method";
};
template <>
struct FieldTraits<FillMethod> : NamedEnumTraits<FillMethod, FillMethodNames> {};

struct Quad2D {
    Vec2 _min{0, 0}, _max{0, 0};  // pixels
    Color _color;
    uint32_t _texture = 0;  // 0: plain white; else an id from Renderer2D::CreateTexture
    Vec2 _uvMin{0, 0}, _uvMax{1, 1};
    float _rotationDegrees = 0;  // about the quad's centre
    FillMethod _fill = FillMethod::None;
    float _fillAmount = 1;  // 0..1
    int _fillOrigin = 0;    // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top;
                            // radial: 0 bottom, 1 right, 2 top, 3 left (clockwise)
    ClipRect _clip;
};

// Cuts a straight (horizontal or vertical) fill into the quad itself: the rect keeps the filled
// part from the origin side and the texture coordinates are cut with it, so the picture is
// revealed rather than squashed. The quad then draws as a plain one. A NaN amount counts as
// empty; other fills are left as they are. False when nothing is left to draw.
// Inline: the canvas cuts its images with it and does not link the renderer.
inline bool CutStraightFill(Quad2D& q) {
    if (q._fill != FillMethod::Horizontal && q._fill != FillMethod::Vertical)
        return true;
    const float amount = std::isnan(q._fillAmount) ? 0.0f : math::Clamp01(q._fillAmount);
    if (amount <= 0)
        return false;
    const Vec2 size = q._max - q._min, uvSize = q._uvMax - q._uvMin;
    if (q._fill == FillMethod::Horizontal) {
        if (q._fillOrigin == 1) {  // from the right
            q._min.x = q._max.x - size.x * amount;
            q._uvMin.x = q._uvMax.x - uvSize.x * amount;
        } else {
            q._max.x = q._min.x + size.x * amount;
            q._uvMax.x = q._uvMin.x + uvSize.x * amount;
        }
    } else if (q._fillOrigin == 1) {
        // From the top: pixels grow downwards and the texture's v runs top to bottom.
        q._max.y = q._min.y + size.y * amount;
        q._uvMax.y = q._uvMin.y + uvSize.y * amount;
    } else {
        q._min.y = q._max.y - size.y * amount;
        q._uvMin.y = q._uvMax.y - uvSize.y * amount;
    }
    q._fill = FillMethod::None;
    q._fillAmount = 1;
    return true;
}

enum class TextAlign : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextAlignNames {
    static constexpr const char* kNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                             "MiddleLeft", "MiddleCenter", "MiddleRight",
                                             "LowerLeft",  "LowerCenter",  "LowerRight"};
    static constexpr const char* kWhat = "a text alignment";
};
template <>
struct FieldTraits<TextAlign> : NamedEnumTraits<TextAlign, TextAlignNames> {};

// Font style bits, shared with the 3D labels.
enum FontStyle : uint8_t {
    kFontNormal = 0,
    kFontBold = 1,
    kFontItalic = 2,
    kFontUnderline = 4,
    kFontStrikethrough = 8
};

struct Text2D {
    std::string_view _text;       // UTF-8; valid for the duration of the call
    Vec2 _min{0, 0}, _max{0, 0};  // the rect the text is aligned in, pixels
    float _size = 32;             // pixel height of a line
    Color _color;
    TextAlign _align = TextAlign::MiddleCenter;
    uint8_t _style = kFontNormal;
    ClipRect _clip;
};

// The renderer's 2D side. The window renderer draws; the headless one only counts, so the
// canvas behaves the same without a display.
class Renderer2D {
public:
    virtual ~Renderer2D() = default;
    virtual uint32_t CreateTexture(int width, int height, const uint8_t* rgba) = 0;
    virtual void DrawQuad(const Quad2D& quad) = 0;
    virtual void DrawText(const Text2D& text) = 0;
    // Width and height in pixels of `text` at `size`, for layout.
    virtual Vec2 MeasureText(std::string_view text, float size, uint8_t style) = 0;
};

}  // namespace hh
