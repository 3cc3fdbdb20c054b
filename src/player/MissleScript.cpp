#include "player/MissleScript.h"

#include "enemies/ZombieControllerScript.h"
#include "platform/core/ComponentType.h"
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

void MissleScript::OnEnable() {
    // A new flight. A rocket whose last flight ended inside or after its blast (the slot
    // switched off stops the blast's routine) starts ready again, not as a dud.
    _blastedCount = 0;
    if (IsRocket()) {
        SetRadius(kRocketRadius);
        _isAllowToDisable = false;
    }
}

bool MissleScript::FirstBlastOn(const ZombieControllerScript& zombie) {
    const HandleRegistry::Id id = zombie.RegistryId();
    for (size_t i = 0; i < _blastedCount; ++i)
        if (_blasted[i] == id)
            return false;
    if (_blastedCount < kMaxBlasted)
        _blasted[_blastedCount++] = id;
    return true;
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
    if (other.GetObject().Name() == "Bullet")
        return;
    // Only zombies and solid things stop a projectile: a bonus's pick-up volume, a melee hit
    // volume or another projectile's sphere is not something to hit.
    if (other.IsTrigger() && !other.GetObject().CompareTag("Zombie"))
        return;
    // What the ignored carry is ignored too: the player's own melee weapon, swung while its
    // last shots are still in the air, must not stop them.
    for (const Object* o = &other.GetObject(); o; o = o->Parent())
        if (o->Tag() == _ignoreTag)
            return;
    const bool zombie = other.GetObject().CompareTag("Zombie");
    const bool rocket = IsRocket();
    const Transform& self = GetTransform();
    if (zombie && rocket) {
        HurtZombie(other, ZombieControllerScript::HitCause::Rocket, Vec3(0), true, self.Position());
        RocketStep(&other);
    } else if (zombie) {
        HurtZombie(other, ZombieControllerScript::HitCause::Bullet,
                   NormalizedOrZero(self.Forward()) * _missleForce, false, Vec3(0));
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

void MissleScript::HurtZombie(Collider& other, ZombieControllerScript::HitCause cause,
                              const Vec3& missleForce, bool isExplosion,
                              const Vec3& explosionPosition) {
    ZombieControllerScript* zombie =
        other.GetObject().GetComponentInParent<ZombieControllerScript>();
    if (!zombie)
        return;  // tagged but no zombie: nothing to hurt
    if (isExplosion && !FirstBlastOn(*zombie))
        return;
    zombie->_hitCause = cause;
    zombie->TakeDamage(_missleDamage, missleForce, isExplosion, isExplosion ? _missleForce : 0,
                       explosionPosition);
}

void MissleScript::RocketStep(Collider* zombie) {
    if (Radius() == kRocketRadius && !_isAllowToDisable) {
        // Ready: the blast. The rocket keeps flying, its sphere catching all that is near.
        PlaceEffect("Explosion");
        if (zombie) {
            PlaceEffect("BloodExplosion");
            // The blast tears the body apart: only the blood is left to see.
            if (ZombieControllerScript* z =
                    zombie->GetObject().GetComponentInParent<ZombieControllerScript>())
                if (SkinnedMeshRenderer* body = z->_bodyRenderer.Get())
                    body->SetVisible(false);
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
        _blastedCount = 0;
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
