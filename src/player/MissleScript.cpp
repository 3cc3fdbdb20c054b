#include "player/MissleScript.h"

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
        .Field("_missleForce", &MissleScript::_missleForce)
        .Refs(&MissleScript::_bulletHit, &MissleScript::_bloodHit, &MissleScript::_explosion,
              &MissleScript::_bloodExplosion);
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

bool MissleScript::FirstBlastOn(const Damageable& zombie) {
    const auto* component = dynamic_cast<const Component*>(&zombie);
    if (!component)
        return true;
    const HandleRegistry::Id id = component->RegistryId();
    for (size_t i = 0; i < _blastedCount; ++i)
        if (_blasted[i] == id)
            return false;
    if (_blastedCount < kMaxBlasted)
        _blasted[_blastedCount++] = id;
    return true;
}

// Without a sphere the flying radius is reported, so the rocket counts as not exploding.
float MissleScript::Radius() const {
    const SphereCollider* sphere = _sphere.Get();
    return sphere ? sphere->Radius() : kRocketRadius;
}

void MissleScript::SetRadius(float radius) {
    if (SphereCollider* sphere = _sphere.Get())
        sphere->SetRadius(radius);
}

// The exact comparison relies on the radius being set from the two constants; a computed value
// could match neither state.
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
        Hit blast;
        blast._cause = HitCause::Rocket;
        blast._damage = _missleDamage;
        blast._isExplosion = true;
        blast._explosionForce = _missleForce;
        blast._explosionPosition = self.Position();
        // The zombie the rocket itself strikes is torn apart by the blast it sets off.
        blast._tearsBodyApart = IsReadyToBlast();
        HurtZombie(other, blast);
        RocketStep(&other);
    } else if (zombie) {
        Hit shot;
        shot._cause = HitCause::Bullet;
        shot._damage = _missleDamage;
        shot._force = NormalizedOrZero(self.Forward()) * _missleForce;
        HurtZombie(other, shot);
        PlaceEffect(_bloodHit);
        Finish();
    } else if (rocket) {
        if (PhysicsBody* body = other.AttachedBody())
            body->AddExplosionImpulse(_missleForce, self.Position(), kBlastRadius, 0);
        RocketStep(nullptr);
    } else {
        if (PhysicsBody* body = other.AttachedBody())
            body->AddImpulseAtPosition(NormalizedOrZero(self.Forward()) * _missleForce,
                                       self.Position());
        PlaceEffect(_bulletHit);
        Finish();
    }
}

void MissleScript::HurtZombie(Collider& other, const Hit& hit) {
    Damageable* zombie = other.GetObject().GetComponentInParent<Damageable>();
    if (!zombie)
        return;  // tagged but no zombie: nothing to hurt
    if (hit._isExplosion && !FirstBlastOn(*zombie))
        return;
    zombie->TakeDamage(hit);
}

bool MissleScript::IsReadyToBlast() const {
    return Radius() == kRocketRadius && !_isAllowToDisable;
}

void MissleScript::RocketStep(Collider* zombie) {
    if (IsReadyToBlast()) {
        // Ready: the blast. The rocket keeps flying, its sphere catching all that is near.
        PlaceEffect(_explosion);
        if (zombie)
            PlaceEffect(_bloodExplosion);
        if (ParticleEffect* trail = GetObject().GetComponent<ParticleEffect>())
            trail->Stop();
        StartRoutine(WaitForExplosion());
        return;
    }
    if (IsExploding())
        return;
    Finish();
}

// For 0.1 seconds the radius itself marks the blast as running. Afterwards the flag must be true,
// because the radius is back at its flying value and the next contact would otherwise start a
// second blast.
Routine MissleScript::WaitForExplosion() {
    SetRadius(kBlastRadius);
    _isAllowToDisable = false;
    co_await WaitForSeconds{kBlastSeconds};
    SetRadius(kRocketRadius);
    _isAllowToDisable = true;
}

// A flag left at true would make the next flight's first contact end the rocket without a blast.
void MissleScript::Finish() {
    if (IsRocket()) {
        SetRadius(kRocketRadius);
        _isAllowToDisable = false;
        _blastedCount = 0;
    }
    GetObject().SetActive(false);
}

Object* MissleScript::PlaceEffect(const SceneRef<>& ref) {
    Object* effect = ref.Get();
    if (!effect)
        return nullptr;
    effect->GetTransform().SetPosition(GetTransform().Position());
    effect->SetActive(true);
    return effect;
}

}  // namespace hh
