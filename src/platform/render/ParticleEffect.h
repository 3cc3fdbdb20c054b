#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnabledList.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/core/ServerMember.h"

namespace hh {

class Random;

enum class ParticleKind : uint8_t {
    MuzzleFlash,
    RocketLaunch,
    BulletHit,
    BloodHit,
    Explosion,
    BloodBurst,
    Heal,
    Revive,
    ProjectileTrail
};

// One simulated particle, in world space so a moving emitter leaves a trail behind it.
struct Particle {
    Vec3 _position;
    Vec3 _velocity;
    float _age;
    float _life;
    float _size;
    float _spin;
    float _shade;  // 0..1 picks a tint between the preset's two start colours
};

// A particle effect that plays and stops: a burst and/or a stream of particles whose look
// comes from its kind. It is simulated in game time, also without a window, so whether it is
// playing reads the same in every mode.
class ParticleEffect : public ServerMember<ParticleEffect, EnabledList<ParticleEffect>> {
public:
    ParticleKind _kind = ParticleKind::BulletHit;
    bool _playOnEnable = true;
    bool _loop = false;  // plays again as soon as it ends (fires, ambient effects)
    float _scale = 1;

    static void DeclareFields(FieldTable<ParticleEffect>& t);

    // Starts emitting again from the beginning of the effect.
    void Play();
    // Stops emitting; particles already out live their lives.
    void Stop();
    bool IsEmitting() const { return _emitting; }
    // Emitting, or particles still visible.
    bool IsPlaying() const { return _emitting || !_particles.empty(); }
    const std::vector<Particle>& Particles() const { return _particles; }

    // Called by the renderer once per frame with the game frame time.
    void Simulate(float dt, Random& random);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Emit(int count, Random& random);
    bool _emitting = false;
    bool _burstDone = false;
    float _time = 0;
    float _emitCarry = 0;
    Vec3 _lastPosition{0, 0, 0};
    std::vector<Particle> _particles;
};

// How each kind looks and moves.
struct ParticlePreset {
    int _capacity;
    float _duration;  // seconds of emission
    bool _looping;
    int _burst;   // particles at the start
    float _rate;  // particles per second while emitting
    float _lifeMin, _lifeMax;
    float _speedMin, _speedMax;
    float _spread;  // 0: along the emitter's forward; 1: any direction
    bool _up;       // emit about world up instead of the emitter's forward
    float _spawnRadius;
    float _sizeStart, _sizeEnd;
    float _gravity;
    float _drag;
    Color _colorA, _colorB, _colorEnd;
    bool _additive;
};
const ParticlePreset& GetParticlePreset(ParticleKind kind);

template <>
struct FieldTraits<ParticleKind> {
    static void Read(const nlohmann::json& j, ParticleKind& v, FieldReadContext&);
    static void Copy(const ParticleKind& s, ParticleKind& d, const FieldCopyContext&) { d = s; }
};

}  // namespace hh
