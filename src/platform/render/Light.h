#pragma once

#include "platform/core/Component.h"
#include "platform/core/EnabledList.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/core/ServerMember.h"

namespace hh {

enum class LightType : uint8_t { Directional, Point };

// A light of the scene. The first enabled directional light is the sun that casts the one
// shadow map; point lights (the nearest few to the view) add warm pools of light.
class Light : public ServerMember<Light, EnabledList<Light>> {
public:
    LightType _type = LightType::Point;
    Color _color{1.0f, 0.85f, 0.6f, 1};
    float _intensity = 1;
    float _range = 8;  // point lights: distance at which the light has faded out

    static void DeclareFields(FieldTable<Light>& t);

    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity < 0 ? 0 : intensity; }
};

template <>
struct FieldTraits<LightType> {
    static void Read(const nlohmann::json& j, LightType& v, FieldReadContext&);
    static void Copy(const LightType& s, LightType& d, const FieldCopyContext&) { d = s; }
};

}  // namespace hh
