#pragma once

#include "platform/render/Draw2D.h"
#include "platform/ui/Graphic.h"

namespace hh {

// Pictures the canvas makes itself, so the HUD needs no image files. An edge glow is clear in
// the middle and thickens towards its borders: stretched over the screen, it tints the edges.
enum class SpriteShape : uint8_t { None, Circle, Ring, RoundedRect, EdgeGlow };

// A coloured rectangle or generated shape, optionally showing only a fill fraction of itself
// (gauges, countdown timers).
class Image : public Graphic {
public:
    static void DeclareFields(FieldTable<Image>& table);

    SpriteShape _sprite = SpriteShape::None;
    float _cornerRadius = 12;  // canvas units, rounded rectangles
    FillMethod _fillMethod = FillMethod::None;
    float _fillAmount = 1;
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right,
    // 2 top, 3 left, sweeping clockwise.
    int _fillOrigin = 0;

    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
};

namespace ui {
// Whether a point of an image, in fractions of its rect (0,0 lower left), is drawn by a fill.
bool FillCovers(FillMethod method, int origin, float amount, Vec2 fraction);
}  // namespace ui

}  // namespace hh
