#pragma once

#include "platform/core/Core.h"
#include "platform/render/Render.h"

namespace hh {

// Makes the light on its object flicker around the intensity it had at start: lamps and
// campfires of the maps.
class FlickeringLightScript : public Component {
public:
    float MaxReduction = 0.2f;
    float MaxIncrease = 0.2f;
    float RateDamping = 0.1f;
    float Strength = 300;
    bool StopFlickering = false;
    Handle<Light> _lightSource;
    float _baseIntensity = 0;
    bool _flickering = false;

    static void DeclareFields(FieldTable<FlickeringLightScript>& table);
    Routine DoFlicker();

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    bool _started = false;  // a light was found at start
};

}  // namespace hh
