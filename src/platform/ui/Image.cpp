#include "platform/ui/Image.h"

#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/ui/UiFields.h"

namespace hh {

void Image::DeclareFields(FieldTable<Image>& table) {
    DeclareGraphicFields(table);
    table.Field("_sprite", &Image::_sprite)
        .Field("_cornerRadius", &Image::_cornerRadius)
        .Field("_fillMethod", &Image::_fillMethod)
        .Field("_fillAmount", &Image::_fillAmount)
        .Field("_fillOrigin", &Image::_fillOrigin);
}

void Image::SetFillAmount(float amount) {
    // NaN would leave the gauge in an undefined state; it reads as empty.
    _fillAmount = std::isnan(amount) ? 0.0f : math::Clamp01(amount);
}

bool ui::FillCovers(FillMethod method, int origin, float amount, Vec2 f) {
    amount = std::isnan(amount) ? 0.0f : math::Clamp01(amount);
    switch (method) {
        case FillMethod::None:
            return true;
        case FillMethod::Horizontal:
            return origin == 1 ? f.x >= 1 - amount : f.x <= amount;
        case FillMethod::Vertical:
            return origin == 1 ? f.y >= 1 - amount : f.y <= amount;
        case FillMethod::Radial: {
            if (amount >= 1)
                return true;
            // Angle measured clockwise (on screen) from the origin's direction.
            const Vec2 d = f - Vec2(0.5f, 0.5f);
            const float dirAngle[4] = {-90, 0, 90, 180};  // bottom, right, top, left (y up)
            const float at = std::atan2(d.y, d.x) * math::kRad2Deg;
            float clockwise = dirAngle[origin & 3] - at;
            clockwise = std::fmod(clockwise + 720.0f, 360.0f);
            return clockwise <= amount * 360.0f;
        }
    }
    return true;
}

}  // namespace hh
