#pragma once

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"

namespace hh {

// The look of a scene's air: ambient light from the sky and the ground, and fog that starts
// `_fogStart` units beyond the point the camera looks at. One per scene; without it the warm
// evening defaults apply.
class RenderSettings : public Component {
public:
    Color _ambientSky{0.58f, 0.52f, 0.62f, 1};
    Color _ambientGround{0.42f, 0.30f, 0.24f, 1};
    Color _fogColor{0.93f, 0.66f, 0.50f, 1};
    float _fogDensity = 0.045f;
    float _fogStart = 4;
    float _shadowStrength = 0.7f;

    static void DeclareFields(FieldTable<RenderSettings>& t) {
        t.Field("_ambientSky", &RenderSettings::_ambientSky)
            .Field("_ambientGround", &RenderSettings::_ambientGround)
            .Field("_fogColor", &RenderSettings::_fogColor)
            .Field("_fogDensity", &RenderSettings::_fogDensity)
            .Field("_fogStart", &RenderSettings::_fogStart)
            .Field("_shadowStrength", &RenderSettings::_shadowStrength);
    }
};

}  // namespace hh
