/*
 * Starts animations of canvas elements by handing the engine's tween service a run of floats to
 * read from, a run to reach, and a small function that writes values back. Each public method
 * pairs the address of a field's first float with a matching count and Apply function, then goes
 * through Start. The service later calls that function with the component pointer and the current
 * values.
 */
#include "platform/ui/UiTweens.h"

#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hh {

namespace {
// The service hands back the registered pointer, which is the Component base.
template <class T>
T& As(void* target) {
    // The cast goes through Component first because a direct cast from void* to T would skip any
    // base offset. It is unchecked, so each Apply function must name a type its starter really
    // passes.
    return static_cast<T&>(*static_cast<Component*>(target));
}

void ApplyAlpha(void* t, const float* v, const float*) {
    As<Graphic>(t)._color.a = v[0];
}
void ApplyColour(void* t, const float* v, const float*) {
    As<Graphic>(t)._color = {v[0], v[1], v[2], v[3]};
}
void ApplySize(void* t, const float* v, const float*) {
    As<RectTransform>(t)._sizeDelta = {v[0], v[1]};
}
void ApplyAnchor(void* t, const float* v, const float*) {
    As<RectTransform>(t)._anchoredPosition = {v[0], v[1]};
}
// Writes y alone, so x stays free for other code to move meanwhile.
void ApplyAnchorY(void* t, const float* v, const float*) {
    As<RectTransform>(t)._anchoredPosition.y = v[0];
}
void ApplyFill(void* t, const float* v, const float*) {
    As<Image>(t).SetFillAmount(v[0]);
}
void ApplyGroupAlpha(void* t, const float* v, const float*) {
    As<CanvasGroup>(t)._alpha = v[0];
}

TweenRef Start(Component& c, int count, const float* from, const float* to, float duration,
               TweenService::Apply apply) {
    return c.GetEngine().Tweens().Custom(c.RegistryId(), c.GetObject().RegistryId(), count, from,
                                         to, duration, apply);
}
}  // namespace

TweenRef UiTweens::Fade(Graphic& g, float alpha, float duration) {
    return Start(g, 1, &g._color.a, &alpha, duration, ApplyAlpha);
}

TweenRef UiTweens::Colour(Graphic& g, const Color& colour, float duration) {
    // Four floats are read from r onwards, so Color must keep r, g, b, a adjacent and in that
    // order.
    return Start(g, 4, &g._color.r, &colour.r, duration, ApplyColour);
}

TweenRef UiTweens::Size(RectTransform& r, const Vec2& size, float duration) {
    return Start(r, 2, &r._sizeDelta.x, &size.x, duration, ApplySize);
}

TweenRef UiTweens::AnchorPosition(RectTransform& r, const Vec2& position, float duration) {
    return Start(r, 2, &r._anchoredPosition.x, &position.x, duration, ApplyAnchor);
}

TweenRef UiTweens::AnchorPositionY(RectTransform& r, float y, float duration) {
    return Start(r, 1, &r._anchoredPosition.y, &y, duration, ApplyAnchorY);
}

TweenRef UiTweens::Fill(Image& image, float amount, float duration) {
    return Start(image, 1, &image._fillAmount, &amount, duration, ApplyFill);
}

TweenRef UiTweens::Fade(CanvasGroup& group, float alpha, float duration) {
    return Start(group, 1, &group._alpha, &alpha, duration, ApplyGroupAlpha);
}

}  // namespace hh
