#pragma once

#include "platform/core/Component.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/core/Math.h"

namespace hh {

// Where a canvas element sits inside its parent's rectangle. Canvas units have their origin at
// the parent's lower left and y pointing up; the anchors are fractions of the parent's rect, the
// pivot a fraction of this rect, and the size is added to the span between the two anchors (so
// it is the plain size when both anchors meet). The layout pass writes the resulting rects; the
// object's transform plays no part in canvas layout.
class RectTransform : public Component {
public:
    static void DeclareFields(FieldTable<RectTransform>& table);

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{0, 0};
    Vec2 _sizeDelta{100, 100};

    // Places this rect inside its parent's rect (canvas units).
    void Layout(const Vec2& parentMin, const Vec2& parentMax);
    // The rect of the last layout, in canvas units (y up) and in window pixels (y down).
    Vec2 RectMin() const { return _rectMin; }
    Vec2 RectMax() const { return _rectMax; }
    Vec2 RectSize() const { return _rectMax - _rectMin; }
    Vec2 ScreenMin() const { return _screenMin; }
    Vec2 ScreenMax() const { return _screenMax; }
    Vec2 ScreenCenter() const { return (_screenMin + _screenMax) * 0.5f; }

    // Written by the layout pass together with the canvas-unit rect.
    void SetScreenRect(const Vec2& min, const Vec2& max) {
        _screenMin = min;
        _screenMax = max;
    }
    void SetRect(const Vec2& min, const Vec2& max) {
        _rectMin = min;
        _rectMax = max;
    }

private:
    Vec2 _rectMin{0, 0}, _rectMax{0, 0};
    Vec2 _screenMin{0, 0}, _screenMax{0, 0};
};

}  // namespace hh
