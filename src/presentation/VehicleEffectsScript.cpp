/*
 * Drives an engine sound and a set of headlights from the state of one vehicle. Start settles what
 * later frames rely on: whether the scene is dark and how bright each headlight was. Update
 * compares the vehicle's active and enabled state with _engineRunning, and just a change goes
 * through SetEngineRunning, which also switches the headlights. Pitch and gain follow speed and
 * load on each frame the engine runs.
 */
#include "presentation/VehicleEffectsScript.h"

#include <algorithm>

#include "platform/core/ComponentType.h"

namespace hh {

void VehicleEffectsScript::DeclareFields(FieldTable<VehicleEffectsScript>& table) {
    table.Field("_vehicle", &VehicleEffectsScript::_vehicle)
        .Field("_engineSound", &VehicleEffectsScript::_engineSound)
        .Field("_idlePitch", &VehicleEffectsScript::_idlePitch)
        .Field("_topPitch", &VehicleEffectsScript::_topPitch)
        .Field("_topSpeed", &VehicleEffectsScript::_topSpeed)
        .Field("_idleGain", &VehicleEffectsScript::_idleGain)
        .Field("_headlights", &VehicleEffectsScript::_headlights)
        .Field("_nightBelowSunIntensity", &VehicleEffectsScript::_nightBelowSunIntensity);
}

// The first enabled directional light found decides and later ones are not consulted. An intensity
// equal to the threshold counts as day.
bool VehicleEffectsScript::SceneIsDark(const World& world, float threshold) {
    std::vector<Light*> lights;
    world.FindComponents(lights);
    for (const Light* light : lights)
        if (light->_type == LightType::Directional && light->IsActiveAndEnabled())
            return light->Intensity() < threshold;
    return true;
}

void VehicleEffectsScript::Start() {
    if (!_vehicle)
        _vehicle = GetObject().GetComponent<VehicleController>();
    _isNight = SceneIsDark(GetWorld(), _nightBelowSunIntensity);
    _headlightIntensities.clear();
    for (const Handle<Light>& handle : _headlights) {
        const Light* light = handle.Get();
        // An empty handle still adds a zero, so the indices keep matching those of _headlights.
        _headlightIntensities.push_back(light ? light->Intensity() : 0.0f);
    }
    _engineRunning = true;  // so the first switch below takes effect
    SetEngineRunning(false);
}

void VehicleEffectsScript::Update() {
    const VehicleController* vehicle = _vehicle.Get();
    if (!vehicle)
        return;
    const bool running = vehicle->IsActive() && vehicle->Enabled();
    if (running != _engineRunning)
        SetEngineRunning(running);
    if (!running)
        return;
    SoundSource* sound = _engineSound.Get();
    if (!sound)
        return;
    // At speed 15 of 30 the share is 0.5, so pitches 0.6 and 1.8 give 1.2. A top speed of zero
    // skips the division and holds the idle pitch.
    const float share = _topSpeed > 0 ? std::clamp(vehicle->Speed() / _topSpeed, 0.0f, 1.0f) : 0;
    sound->_pitch = _idlePitch + (_topPitch - _idlePitch) * share;
    sound->SetGain(_idleGain + (1 - _idleGain) * vehicle->EngineLoad());
}

void VehicleEffectsScript::SetEngineRunning(bool running) {
    _engineRunning = running;
    if (SoundSource* sound = _engineSound.Get()) {
        if (running) {
            sound->_pitch = _idlePitch;
            sound->SetGain(_idleGain);
            sound->_loop = true;
            sound->Play();
        } else {
            sound->Stop();
        }
    }
    SetHeadlights(running && _isNight);
}

void VehicleEffectsScript::SetHeadlights(bool on) {
    // A headlight that started at zero intensity stays disabled even at night.
    for (size_t i = 0; i < _headlights.size(); ++i)
        if (Light* light = _headlights[i].Get())
            light->SetEnabled(on && i < _headlightIntensities.size() &&
                              _headlightIntensities[i] > 0);
}

}  // namespace hh
