/*
 * Names the settings that content can fill in and picks the one component whose values apply.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"

namespace hh {

void RenderSettings::DeclareFields(FieldTable<RenderSettings>& t) {
    t.Field("_ambientSky", &RenderSettings::_ambientSky)
        .Field("_ambientGround", &RenderSettings::_ambientGround)
        .Field("_fogColor", &RenderSettings::_fogColor)
        .Field("_fogDensity", &RenderSettings::_fogDensity)
        .Field("_fogStart", &RenderSettings::_fogStart)
        .Field("_shadowStrength", &RenderSettings::_shadowStrength);
}

// The pointer is borrowed from the enabled list, so ask again when needed instead of keeping it.
const RenderSettings* RenderSettings::Active(Engine& engine) {
    const auto& items = engine.Enabled<RenderSettings>();
    return items.empty() ? nullptr : items.front();
}

}  // namespace hh
