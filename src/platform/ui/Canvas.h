#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnabledList.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/core/Math.h"
#include "platform/core/ServerMember.h"

namespace hh {

// The root of a screen-space interface. It is laid out on a reference resolution that scales
// with the screen's height, so edge-anchored elements keep their canvas-unit size on any
// aspect ratio and only the canvas width changes.
class Canvas : public ServerMember<Canvas, EnabledList<Canvas>> {
public:
    static void DeclareFields(FieldTable<Canvas>& table);

    Vec2 _referenceResolution{1280, 720};
    int _sortOrder = 0;  // higher draws later (on top)

    // Pixels per canvas unit and the canvas size in units for a screen, from the last layout.
    float Scale() const { return _scale; }
    Vec2 Size() const { return _size; }
    Vec2 ScreenSize() const { return _screen; }
    void SetScreen(Vec2 screenPixels);

    Vec2 ToScreen(const Vec2& canvasPoint) const {
        return {canvasPoint.x * _scale, _screen.y - canvasPoint.y * _scale};
    }

private:
    float _scale = 1;
    Vec2 _size{1280, 720};
    Vec2 _screen{1280, 720};
};

}  // namespace hh
