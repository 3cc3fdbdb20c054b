#pragma once

#include "platform/core/Component.h"
#include "platform/core/EnabledList.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/core/ServerMember.h"

namespace hh {

class Engine;

// The look of a scene's air: ambient light from the sky and the ground, and fog that starts
// `_fogStart` units beyond the point the camera looks at. The first enabled one applies;
// without one the warm evening defaults do.
class RenderSettings : public ServerMember<RenderSettings, EnabledList<RenderSettings>> {
public:
    static constexpr Color kAmbientSky{0.58f, 0.52f, 0.62f, 1};
    static constexpr Color kAmbientGround{0.42f, 0.30f, 0.24f, 1};
    static constexpr Color kFogColor{0.93f, 0.66f, 0.50f, 1};
    static constexpr float kFogDensity = 0.045f;
    static constexpr float kFogStart = 4;
    static constexpr float kShadowStrength = 0.7f;

    Color _ambientSky = kAmbientSky;
    Color _ambientGround = kAmbientGround;
    Color _fogColor = kFogColor;
    float _fogDensity = kFogDensity;
    float _fogStart = kFogStart;
    float _shadowStrength = kShadowStrength;  // 0: no shadows; 1: shadows get no sun at all

    static void DeclareFields(FieldTable<RenderSettings>& t);
    // The settings in force, or null for the defaults.
    static const RenderSettings* Active(Engine& engine);
};

}  // namespace hh
