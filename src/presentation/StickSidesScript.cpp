/*
 * Moves the listed controls between their authored layout and its mirror image, following the
 * swapped-sticks setting. Awake records every element's layout and places it once; Update then
 * watches the settings' revision number and calls Place when the swap flag differs from the layout
 * in force.
 */
#include "presentation/StickSidesScript.h"

#include "platform/core/ComponentType.h"
#include "platform/settings/Settings.h"

namespace hh {

void StickSidesScript::DeclareFields(FieldTable<StickSidesScript>& table) {
    table.Field("_elements", &StickSidesScript::_elements);
}

void StickSidesScript::Awake() {
    for (const Handle<Object>& element : _elements) {
        Object* o = element.Get();
        RectTransform* rect = o ? o->GetComponent<RectTransform>() : nullptr;
        if (!rect)
            continue;
        // Must be taken before the first Place, which overwrites these same fields.
        _authored.push_back({Handle<RectTransform>(rect), rect->_anchorMin, rect->_anchorMax,
                             rect->_pivot, rect->_anchoredPosition});
    }
    const PlayerSettings* settings = GetEngine().Server<PlayerSettings>();
    _seenRevision = settings ? settings->Revision() : 0;
    Place(settings && settings->Values()._sticksSwapped);
}

void StickSidesScript::Update() {
    const PlayerSettings* settings = GetEngine().Server<PlayerSettings>();
    if (!settings || settings->Revision() == _seenRevision)
        return;
    _seenRevision = settings->Revision();
    // A new revision with the same swap flag moves nothing.
    if (settings->Values()._sticksSwapped != _mirrored)
        Place(settings->Values()._sticksSwapped);
}

void StickSidesScript::Place(bool mirrored) {
    _mirrored = mirrored;
    // Works from the recorded layout, not the current one, so repeated switching cannot add up or
    // drift.
    for (const Placement& p : _authored) {
        RectTransform* rect = p._rect.Get();
        if (!rect)
            continue;
        if (!mirrored) {
            rect->_anchorMin = p._anchorMin;
            rect->_anchorMax = p._anchorMax;
            rect->_pivot = p._pivot;
            rect->_anchoredPosition = p._position;
            continue;
        }
        // Mirrored about the screen's middle: the anchors swap sides, the offset turns round.
        rect->_anchorMin = {1 - p._anchorMax.x, p._anchorMin.y};
        // Anchors of 0 to 0.25 become 0.75 to 1; taking each from the opposite edge keeps the
        // minimum below the maximum.
        rect->_anchorMax = {1 - p._anchorMin.x, p._anchorMax.y};
        rect->_pivot = {1 - p._pivot.x, p._pivot.y};
        rect->_anchoredPosition = {-p._position.x, p._position.y};
    }
}

}  // namespace hh
