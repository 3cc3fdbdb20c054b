/*
 * Runs a routine that repeatedly moves the light's intensity towards a random value around its
 * starting one, pausing between steps. Update restarts the routine whenever flickering is allowed
 * and none is running. The _flickering flag links the two, so every way out of the loop has to
 * clear it.
 */
#include "presentation/FlickeringLightScript.h"

#include <algorithm>

#include "platform/core/ComponentType.h"

namespace hh {

void FlickeringLightScript::DeclareFields(FieldTable<FlickeringLightScript>& table) {
    table.Field("MaxReduction", &FlickeringLightScript::MaxReduction)
        .Field("MaxIncrease", &FlickeringLightScript::MaxIncrease)
        .Field("RateDamping", &FlickeringLightScript::RateDamping)
        .Field("Strength", &FlickeringLightScript::Strength)
        .Field("StopFlickering", &FlickeringLightScript::StopFlickering);
}

void FlickeringLightScript::Start() {
    _lightSource = GetObject().GetComponent<Light>();
    Light* light = _lightSource.Get();
    if (!light) {
        Log::Error("Flicker script must have a Light Component on the same GameObject.");
        return;
    }
    // Without a light this stays false, which keeps Update from starting a routine every frame.
    _started = true;
    _baseIntensity = light->Intensity();
    StartRoutine(DoFlicker());
}

void FlickeringLightScript::Update() {
    if (_started && !StopFlickering && !_flickering)
        StartRoutine(DoFlicker());
}

// Deactivation stops the routine; clearing the flag lets the light flicker again once the
// object is back, instead of staying frozen for good.
void FlickeringLightScript::OnDisable() {
    _flickering = false;
}

Routine FlickeringLightScript::DoFlicker() {
    _flickering = true;
    Engine& engine = GetEngine();
    for (;;) {
        if (StopFlickering) {
            _flickering = false;
            co_return;
        }
        Light* light = _lightSource.Get();
        if (!light) {
            _flickering = false;
            co_return;
        }
        // The range is built on the starting intensity, not the current one, so the light cannot
        // drift away: a base of 1 gives 0.8 to 1.2 by default.
        const float target =
            engine.GetRandom().Range(_baseIntensity - MaxReduction, _baseIntensity + MaxIncrease);
        // With the default strength, any frame of 1/300 second or longer reaches 1, and the light
        // jumps straight to the target.
        const float step = std::clamp(Strength * engine.GetTime().DeltaTime(), 0.0f, 1.0f);
        const float current = light->Intensity();
        light->SetIntensity(current + (target - current) * step);
        co_await WaitForSeconds{RateDamping};
    }
}

}  // namespace hh
