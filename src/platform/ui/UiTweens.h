#pragma once

#include "platform/core/Math.h"
#include "platform/core/TweenService.h"

namespace hh {

class Graphic;
class Image;
class RectTransform;
class CanvasGroup;

// Value animations of canvas elements through the engine's animation service. Each belongs to
// the component it animates and to that component's object, so stopping the animations of
// either stops it; a duration of 0 sets the value on the next advance.
class UiTweens {
public:
    static TweenRef Fade(Graphic& graphic, float alpha, float duration);
    static TweenRef Colour(Graphic& graphic, const Color& colour, float duration);
    static TweenRef Size(RectTransform& rect, const Vec2& size, float duration);
    static TweenRef AnchorPosition(RectTransform& rect, const Vec2& position, float duration);
    static TweenRef AnchorPositionY(RectTransform& rect, float y, float duration);
    static TweenRef Fill(Image& image, float amount, float duration);
    static TweenRef Fade(CanvasGroup& group, float alpha, float duration);
};

}  // namespace hh
