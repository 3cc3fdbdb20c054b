#include "platform/ui/Canvas.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"

namespace hh {

void Canvas::DeclareFields(FieldTable<Canvas>& table) {
    table.Field("_referenceResolution", &Canvas::_referenceResolution)
        .Field("_sortOrder", &Canvas::_sortOrder);
}

void Canvas::SetScreen(Vec2 screenPixels) {
    // A zero-sized window (minimised) would divide by zero; keep the last usable layout.
    if (screenPixels.x < 1 || screenPixels.y < 1)
        return;
    _screen = screenPixels;
    const float referenceHeight = _referenceResolution.y > 0 ? _referenceResolution.y : 720.0f;
    _scale = screenPixels.y / referenceHeight;
    _size = {screenPixels.x / _scale, referenceHeight};
}

}  // namespace hh
