/*
 * Runs each effect as a vector of short-lived particles that Simulate ages, moves and tops up. The
 * kind selects a row of a constant table, which supplies the numbers for both spawning and motion.
 * Play only resets the emitter; the next Simulate fires the burst through Emit, then adds the
 * stream until the duration runs out. Each step ends by storing the emitter's position, from which
 * the next one spreads its new particles.
 */
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace hh {

namespace {

// Indexed by the value of ParticleKind, as is kPresets below: a new kind needs an entry in both
// tables at the same position as in the enum.
const char* kKindNames[] = {"MuzzleFlash", "RocketLaunch", "BulletHit",
                            "BloodHit",    "Explosion",    "BloodBurst",
                            "Heal",        "Revive",       "ProjectileTrail"};

constexpr Color kBlood{0.55f, 0.02f, 0.03f, 1}, kBloodDark{0.32f, 0.0f, 0.02f, 1};
constexpr Color kFire{1.0f, 0.85f, 0.35f, 1}, kFireDeep{1.0f, 0.45f, 0.1f, 1};
constexpr Color kSmoke{0.25f, 0.22f, 0.2f, 0};

// Each row fills ParticlePreset by position, so a field added there needs its value at the same
// place in each row. Simulate subtracts gravity, so a negative value such as -0.5 makes particles
// rise.
const ParticlePreset kPresets[] = {
    // capacity dur loop burst rate life speed spread up radius size gravity drag colours additive
    {24,
     0.08f,
     false,
     10,
     0,
     0.05f,
     0.1f,
     1.5f,
     5,
     0.35f,
     false,
     0.05f,
     0.45f,
     0.1f,
     0,
     0,
     {1, 0.95f, 0.7f, 1},
     kFire,
     kFireDeep,
     true},
    {48,    0.25f, false, 18,   60,    0.3f, 0.6f,  2,         6,      0.3f,
     false, 0.1f,  0.35f, 0.9f, -0.5f, 2,    kFire, kFireDeep, kSmoke, false},
    {24,
     0.05f,
     false,
     12,
     0,
     0.15f,
     0.3f,
     3,
     7,
     0.8f,
     false,
     0.05f,
     0.14f,
     0.0f,
     9.8f,
     1,
     {1, 0.9f, 0.5f, 1},
     {1, 0.7f, 0.3f, 1},
     {1, 0.4f, 0.1f, 0},
     true},
    {32,     0.05f,      false,           16,    0,    0.3f,  0.6f, 1.5f,
     4.5f,   0.7f,       false,           0.05f, 0.2f, 0.08f, 9.8f, 0.5f,
     kBlood, kBloodDark, {0.3f, 0, 0, 0}, false},
    {96,    0.15f, false, 60,   60,    0.45f, 1.1f,  2.5f,      9,      1.0f,
     false, 0.4f,  0.9f,  2.4f, -1.0f, 3.5f,  kFire, kFireDeep, kSmoke, false},
    {64,
     0.08f,
     false,
     48,
     0,
     0.5f,
     1.0f,
     3,
     8,
     1.0f,
     true,
     0.2f,
     0.3f,
     0.1f,
     12,
     0.8f,
     kBlood,
     kBloodDark,
     {0.25f, 0, 0, 0},
     false},
    {64,
     1.0f,
     false,
     10,
     40,
     0.6f,
     1.0f,
     0.8f,
     2.0f,
     0.15f,
     true,
     0.6f,
     0.22f,
     0.0f,
     -0.5f,
     0.5f,
     {0.45f, 1, 0.45f, 1},
     {0.8f, 1, 0.6f, 1},
     {0.3f, 1, 0.4f, 0},
     true},
    {96,
     1.2f,
     false,
     30,
     50,
     0.8f,
     1.4f,
     1.0f,
     3.0f,
     0.2f,
     true,
     0.5f,
     0.3f,
     0.0f,
     -1.0f,
     0.5f,
     {1, 0.95f, 0.6f, 1},
     {1, 1, 1, 1},
     {1, 0.8f, 0.3f, 0},
     true},
    {96,
     1.0f,
     true,
     0,
     90,
     0.2f,
     0.35f,
     0.0f,
     0.4f,
     1.0f,
     false,
     0.02f,
     0.16f,
     0.02f,
     0,
     1,
     {1, 0.9f, 0.6f, 0.9f},
     {0.9f, 0.85f, 0.8f, 0.8f},
     {0.6f, 0.6f, 0.6f, 0},
     false},
};

}  // namespace

const ParticlePreset& GetParticlePreset(ParticleKind kind) {
    return kPresets[size_t(kind)];
}

void FieldTraits<ParticleKind>::Read(const nlohmann::json& j, ParticleKind& v, FieldReadContext&) {
    if (j.is_string())
        for (size_t i = 0; i < std::size(kKindNames); ++i)
            if (j == kKindNames[i]) {
                v = ParticleKind(i);
                return;
            }
    throw ContentError("expected a particle kind name (\"MuzzleFlash\", \"Explosion\", ...), got " +
                       j.dump());
}

void ParticleEffect::DeclareFields(FieldTable<ParticleEffect>& t) {
    t.Field("_kind", &ParticleEffect::_kind)
        .Field("_playOnEnable", &ParticleEffect::_playOnEnable)
        .Field("_loop", &ParticleEffect::_loop)
        .Field("_scale", &ParticleEffect::_scale);
}

void ParticleEffect::Awake() {
    // Emit stops at the preset's capacity, so while the kind stays the same the vector does not
    // have to grow again.
    _particles.reserve(size_t(GetParticlePreset(_kind)._capacity));
}

void ParticleEffect::OnEnable() {
    JoinServer();
    _lastPosition = GetTransform().Position();
    if (_playOnEnable)
        Play();
}

void ParticleEffect::OnDisable() {
    LeaveServer();
    _emitting = false;
    _particles.clear();
}

void ParticleEffect::Play() {
    _emitting = true;
    _burstDone = false;
    _time = 0;
    _emitCarry = 0;
    // The path for new particles starts here, so an emitter moved just before Play does not smear
    // its burst back to the old place.
    _lastPosition = GetTransform().Position();
}

void ParticleEffect::Stop() {
    _emitting = false;
}

void ParticleEffect::Emit(int count, Random& random) {
    const ParticlePreset& p = GetParticlePreset(_kind);
    const Transform& t = GetTransform();
    const Vec3 origin = t.Position();
    const Vec3 axis = p._up ? Vec3(0, 1, 0) : t.Forward();
    for (int i = 0; i < count; ++i) {
        // A full effect drops the rest of the request instead of queueing it.
        if (_particles.size() >= size_t(p._capacity))
            break;
        // The random offset is at most twice the spread: 0.3 allows 0.6, a cone of about 37
        // degrees around the axis. From 0.5 up the offset can cancel the axis, and normalising a
        // zero vector gives a non-finite result, hence the fallback.
        Vec3 dir = glm::normalize(axis + random.InsideUnitSphere() * (p._spread * 2.0f));
        if (!std::isfinite(dir.x))
            dir = axis;
        Particle q;
        // Stream particles spread along the path moved this frame, so a fast trail is unbroken.
        const float along = random.Value();
        q._position = glm::mix(_lastPosition, origin, along) +
                      random.InsideUnitSphere() * (p._spawnRadius * _scale);
        q._velocity = dir * random.Range(p._speedMin, p._speedMax) * _scale;
        q._age = 0;
        q._life = random.Range(p._lifeMin, p._lifeMax);
        q._size = _scale;
        q._spin = random.Range(0.0f, 6.2831f);
        q._shade = random.Value();
        _particles.push_back(q);
    }
}

void ParticleEffect::Simulate(float dt, Random& random) {
    const ParticlePreset& p = GetParticlePreset(_kind);
    size_t kept = 0;
    // Survivors are packed to the front in place. The write index never passes the one being read,
    // so no unread particle is overwritten.
    for (Particle& q : _particles) {
        q._age += dt;
        if (q._age >= q._life)
            continue;
        q._velocity.y -= p._gravity * dt;
        // Dividing keeps the factor above zero however long the step: drag 3.5 over 1 s gives 1 /
        // 4.5, about 0.22, where 1 - drag * dt would be -2.5 and reverse the motion.
        q._velocity *= 1.0f / (1.0f + p._drag * dt);
        q._position += q._velocity * dt;
        _particles[kept++] = q;
    }
    _particles.resize(kept);
    if (_emitting) {
        if (!_burstDone) {
            _burstDone = true;
            Emit(p._burst, random);
        }
        // The fraction is carried over so that short frames still emit: 60 per second at 1/144 s
        // adds about 0.42 a step, so the first particle comes on the third.
        _emitCarry += p._rate * dt;
        const int n = int(_emitCarry);
        _emitCarry -= float(n);
        Emit(n, random);
        _time += dt;
        if (_time >= p._duration) {
            // A looping preset restarts only its clock and does not burst again, while _loop goes
            // through Play, which makes the burst fire again on the next step.
            if (p._looping)
                _time = 0;
            else if (_loop)
                Play();
            else
                _emitting = false;
        }
    }
    _lastPosition = GetTransform().Position();
}

}  // namespace hh
