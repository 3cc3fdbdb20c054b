#pragma once

#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"

namespace hh {

// What a vehicle sounds and shines like: the engine note rises with speed and swells with the
// throttle while someone drives, and after dark the headlights come on with the engine.
class VehicleEffectsScript : public Component {
public:
    Handle<VehicleController> _vehicle;  // empty: the one on this object
    Handle<SoundSource> _engineSound;    // a looping engine clip; empty: none
    float _idlePitch = 0.6f;
    float _topPitch = 1.8f;
    float _topSpeed = 30;  // units per second at which the note reaches `_topPitch`
    float _idleGain = 0.35f;
    std::vector<Handle<Light>> _headlights;
    // The map is dark when its sun shines weaker than this (or it has no sun at all).
    float _nightBelowSunIntensity = 0.5f;

    static void DeclareFields(FieldTable<VehicleEffectsScript>& table);

    bool IsNight() const { return _isNight; }
    bool EngineRunning() const { return _engineRunning; }

protected:
    void Start() override;
    void Update() override;

private:
    void SetEngineRunning(bool running);
    void SetHeadlights(bool on);
    static bool SceneIsDark(const World& world, float threshold);

    std::vector<float> _headlightIntensities;
    bool _isNight = false;
    bool _engineRunning = false;
};

}  // namespace hh
