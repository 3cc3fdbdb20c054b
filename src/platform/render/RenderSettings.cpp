#include "platform/render/RenderSettings.h"

#include "platform/render/EnabledList.h"

namespace hh {

void RenderSettings::DeclareFields(FieldTable<RenderSettings>& t) {
    t.Field("_ambientSky", &RenderSettings::_ambientSky)
        .Field("_ambientGround", &RenderSettings::_ambientGround)
        .Field("_fogColor", &RenderSettings::_fogColor)
        .Field("_fogDensity", &RenderSettings::_fogDensity)
        .Field("_fogStart", &RenderSettings::_fogStart)
        .Field("_shadowStrength", &RenderSettings::_shadowStrength);
}

RenderSettings::~RenderSettings() {
    EnabledList<RenderSettings>::Remove(this, _enabledIndex);
}
void RenderSettings::OnEnable() {
    EnabledList<RenderSettings>::Add(this, _enabledIndex);
}
void RenderSettings::OnDisable() {
    EnabledList<RenderSettings>::Remove(this, _enabledIndex);
}

const RenderSettings* RenderSettings::Active() {
    const auto& items = EnabledList<RenderSettings>::Items();
    return items.empty() ? nullptr : items.front();
}

}  // namespace hh
