/*
 * Turns each trigger entry into one melee blow. A collider tagged "Zombie" brings sound, blood, a
 * camera shake and damage, while anything else with a physics body is pushed. Awake caches the
 * camera and sound source that both kinds of blow share, and both take their direction from the
 * weapon's forward axis at the moment of contact.
 */
#include "player/MeleeScript.h"

#include "platform/core/ComponentType.h"
#include "platform/render/Render.h"
#include "player/CameraShake.h"
#include "player/PlayerControllerScript.h"
#include "round/Hit.h"

namespace hh {

namespace {
constexpr float kBloodReach = 1.1f;  // ahead of the blade, where the blow lands
}

void MeleeScript::DeclareFields(FieldTable<MeleeScript>& t) {
    t.Field("_meleeDamage", &MeleeScript::_meleeDamage)
        .Field("_meleeForce", &MeleeScript::_meleeForce)
        .Field("_cameraShakeStrenght", &MeleeScript::_cameraShakeStrenght)
        .Field("_clips", &MeleeScript::_clips);
}

void MeleeScript::Awake() {
    Camera* main = Camera::Main(GetEngine());
    _cameraObject = main ? &main->GetObject() : GetWorld().FindWithTag("MainCamera");
    _audioSource = GetObject().GetComponent<SoundSource>();
}

Vec3 MeleeScript::Forward() const {
    // A zero-length axis falls back to +Z, so the force and the blood position never divide by
    // zero.
    const Vec3 f = GetTransform().Forward();
    const float length = glm::length(f);
    return length > 0 ? f / length : Vec3(0, 0, 1);
}

void MeleeScript::OnTriggerEnter(Collider& other) {
    if (other.GetObject().CompareTag("Zombie")) {
        StrikeZombie(other);
        return;
    }
    if (PhysicsBody* body = other.AttachedBody())
        StrikeObject(*body);
}

void MeleeScript::StrikeZombie(Collider& zombie) {
    PlayOnce(0);
    const PlayerControllerScript* player =
        GetObject().GetComponentInParent<PlayerControllerScript>();
    if (Object* blood = player ? player->BloodHit() : nullptr) {
        blood->GetTransform().SetPosition(GetTransform().Position() + Forward() * kBloodReach);
        if (ParticleEffect* effect = blood->GetComponent<ParticleEffect>())
            effect->Play();
    }
    ShakeCamera(_cameraShakeStrenght);
    // The search climbs from the collider touched, which may sit below the object that takes the
    // damage.
    if (Damageable* struck = zombie.GetObject().GetComponentInParent<Damageable>()) {
        Hit hit;
        hit._cause = HitCause::Melee;
        hit._damage = _meleeDamage;
        hit._force = Forward() * _meleeForce;
        struck->TakeDamage(hit);
    }
}

void MeleeScript::StrikeObject(PhysicsBody& body) {
    PlayOnce(1);
    ShakeCamera(kObjectShakeStrength);
    // Pushing at the weapon's position rather than the body's centre lets an off-centre blow spin
    // it too.
    body.AddImpulseAtPosition(Forward() * _meleeForce, GetTransform().Position());
}

void MeleeScript::PlayOnce(size_t clip) {
    SoundSource* source = _audioSource.Get();
    // A blow landing while the source still plays stays silent, and a short clip list is
    // tolerated.
    if (source && !source->IsPlaying() && clip < _clips.size())
        source->PlayOneShot(_clips[clip]);
}

void MeleeScript::ShakeCamera(float strength) {
    // The hh:: is needed: inside the class the plain name finds this one-argument member first.
    if (Object* camera = _cameraObject.Get())
        hh::ShakeCamera(*camera, strength);
}

}  // namespace hh
