/*
 * Reads a light's type from its JSON name and binds the light's content fields to theirs.
 */
#include "platform/render/Light.h"

#include <nlohmann/json.hpp>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"

namespace hh {

// Names must match exactly, case included; anything else, even a non-string, throws and leaves `v`
// unchanged.
void FieldTraits<LightType>::Read(const nlohmann::json& j, LightType& v, FieldReadContext&) {
    if (j == "Directional")
        v = LightType::Directional;
    else if (j == "Point")
        v = LightType::Point;
    else
        throw ContentError("expected a light type (\"Directional\" or \"Point\"), got " + j.dump());
}

void Light::DeclareFields(FieldTable<Light>& t) {
    t.Field("_type", &Light::_type)
        .Field("_color", &Light::_color)
        .Field("_intensity", &Light::_intensity)
        .Field("_range", &Light::_range);
}

}  // namespace hh
