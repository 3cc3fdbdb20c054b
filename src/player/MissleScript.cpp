#include "player/MissleScript.h"

#include "platform/render/Render.h"

namespace hh {

namespace {
Vec3 NormalizedOrZero(const Vec3& v) {
    const float length = glm::length(v);
    return length > 0 ? v / length : Vec3(0, 0, 0);
}
}  // namespace

void MissleScript::DeclareFields(FieldTable<MissleScript>& t) {
    t.Field("_ignoreTag", &MissleScript::_ignoreTag)
        .Field("_missleDamage", &MissleScript::_missleDamage)
        .Field("_missleForce", &MissleScript::_missleForce);
}

void MissleScript::Awake() {
    _sphere = GetObject().GetComponent<SphereCollider>();
}

float MissleScript::Radius() const {
    const SphereCollider* sphere = _sphere.Get();
    return sphere ? sphere->Radius() : kRocketRadius;
}

void MissleScript::SetRadius(float radius) {
    if (SphereCollider* sphere = _sphere.Get())
        sphere->SetRadius(radius);
}

bool MissleScript::IsExploding() const {
    return Radius() == kBlastRadius;
}

void MissleScript::OnTriggerEnter(Collider& other) {
    if (other.Tag() == _ignoreTag || other.GetObject().Name() == "Bullet")
        return;
    const bool zombie = other.GetObject().CompareTag("Zombie");
    const bool rocket = IsRocket();
    const Transform& self = GetTransform();
    if (zombie && rocket) {
        RocketStep(&other);
    } else if (zombie) {
        PlaceEffect("BloodHit");
        Finish();
    } else if (rocket) {
        if (PhysicsBody* body = other.AttachedBody())
            body->AddExplosionImpulse(_missleForce, self.Position(), kBlastRadius, 0);
        RocketStep(nullptr);
    } else {
        if (PhysicsBody* body = other.AttachedBody())
            body->AddImpulseAtPosition(NormalizedOrZero(self.Forward()) * _missleForce,
                                       self.Position());
        PlaceEffect("BulletHit");
        Finish();
    }
}

void MissleScript::RocketStep(Collider* zombie) {
    if (Radius() == kRocketRadius && !_isAllowToDisable) {
        // Ready: the blast. The rocket keeps flying, its sphere catching all that is near.
        PlaceEffect("Explosion");
        if (zombie) {
            PlaceEffect("BloodExplosion");
        }
        if (ParticleEffect* trail = GetObject().GetComponent<ParticleEffect>())
            trail->Stop();
        StartRoutine(WaitForExplosion());
        return;
    }
    if (IsExploding())
        return;
    Finish();
}

Routine MissleScript::WaitForExplosion() {
    SetRadius(kBlastRadius);
    _isAllowToDisable = false;
    co_await WaitForSeconds{kBlastSeconds};
    SetRadius(kRocketRadius);
    _isAllowToDisable = true;
}

void MissleScript::Finish() {
    if (IsRocket()) {
        SetRadius(kRocketRadius);
        _isAllowToDisable = false;
    }
    GetObject().SetActive(false);
}

Object* MissleScript::PlaceEffect(const char* name) {
    Object* slot = GetObject().Parent();
    Object* effect = slot ? slot->Find(name) : nullptr;
    if (!effect)
        return nullptr;
    effect->GetTransform().SetPosition(GetTransform().Position());
    effect->SetActive(true);
    return effect;
}

}  // namespace hh
