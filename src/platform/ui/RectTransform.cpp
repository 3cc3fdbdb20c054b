/*
 * Computes a rect from its parent's rect, the anchors, the pivot and the size.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/ComponentType.h"

namespace hh {

void RectTransform::DeclareFields(FieldTable<RectTransform>& table) {
    table.Field("_anchorMin", &RectTransform::_anchorMin)
        .Field("_anchorMax", &RectTransform::_anchorMax)
        .Field("_pivot", &RectTransform::_pivot)
        .Field("_anchoredPosition", &RectTransform::_anchoredPosition)
        .Field("_sizeDelta", &RectTransform::_sizeDelta);
}

// Across a parent from 0 to 800 with anchors 0 and 1, pivot 0.5 and size delta -20, the size is
// 780 and the pivot lands at 400, so the rect runs from 10 to 790.
void RectTransform::Layout(const Vec2& parentMin, const Vec2& parentMax) {
    const Vec2 parentSize = parentMax - parentMin;
    const Vec2 anchorLow = parentMin + parentSize * _anchorMin;
    const Vec2 anchorHigh = parentMin + parentSize * _anchorMax;
    const Vec2 size = anchorHigh - anchorLow + _sizeDelta;
    const Vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * _pivot + _anchoredPosition;
    _rectMin = pivotAt - size * _pivot;
    _rectMax = _rectMin + size;
}

}  // namespace hh
