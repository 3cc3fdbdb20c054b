#pragma once

#include "platform/core/Component.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/core/Math.h"

namespace hh {

// What images and texts share: a colour with its alpha, and whether a tap on it counts as a tap
// on the canvas (a label on a button need not, the button's own image does).
class Graphic : public Component {
public:
    Color _color;
    bool _raycastTarget = true;

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }

protected:
    template <class T>
    static void DeclareGraphicFields(FieldTable<T>& table) {
        // Members of the base are named through the derived type for the table.
        table.Field("_color", static_cast<Color T::*>(&Graphic::_color))
            .Field("_raycastTarget", static_cast<bool T::*>(&Graphic::_raycastTarget));
    }
};

}  // namespace hh
