/*
 * Steers a living zombie towards the player, lands its blows and takes its damage. Each frame
 * Update points _moveVector at the next path corner and passes the state to the animator; each
 * physics step TurnAndMove turns that direction and _speed into motion. Touching a target sets
 * _isAttacking and zeroes _speed, the attack animation then calls Attack through its event, and
 * StopAttacking undoes both. Damage runs through TakeDamage to Hurt, which stores how the body is
 * thrown before it calls Death.
 */
#include <algorithm>
#include <cmath>

#include "enemies/ZombieAnimatorController.h"
#include "enemies/ZombieAnimatorParams.h"
#include "enemies/ZombieControllerScript.h"
#include "platform/audio/Audio.h"
#include "player/PlayerControllerScript.h"

namespace hh {

namespace {
using namespace zombie_anim;
constexpr float kAttackReach = 10;
constexpr float kTurnRate = 2.5f;
// Compared with the absolute dot product of two unit quaternions, where 1 means the same rotation.
// The sign is dropped because q and -q turn an object alike.
constexpr float kSameFacing = 0.9999999f;
constexpr float kRunOverSpeed = 5;
constexpr float kBurstSpeed = 25;
constexpr float kBurstHeight = 1.5f;
constexpr float kHurtingSpeed = 10;
constexpr float kDamagePerSpeed = 2;
constexpr float kDrivingDamageShare = 0.5f;

// Normalised linear interpolation the short way round.
Quat Nlerp(const Quat& from, Quat to, float t) {
    // A negative dot product means the two lie on opposite sides though -to is the same rotation;
    // without the flip the blend would turn the long way.
    if (glm::dot(from, to) < 0)
        to = -to;
    // Blending component by component shortens the quaternion, so it must be brought back to unit
    // length to be a pure rotation.
    return glm::normalize(Quat(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                               from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t));
}

void PlaySound(Object* object) {
    if (SoundSource* source = object ? object->GetComponent<SoundSource>() : nullptr)
        source->Play();
}
}  // namespace

void ZombieControllerScript::Update() {
    if (_hitFlash > 0)
        FadeHitFlash();  // the killing hit's flash plays out on the falling body too
    if (!IsAlive())
        return;
    // Runs before the animator update because it may end the attack, and the animator should see
    // that in the same frame.
    GenerateWayPoint();
    UpdateAnimationState();
}

void ZombieControllerScript::GenerateWayPoint() {
    const Object* player = _playerObject.Get();
    if (!player)
        return;
    const Vec3 position = GetTransform().Position();
    CalculateNavPath(GetEngine(), position, player->GetTransform().Position(), _path);
    // No path, or one that is only the start: carry on in the last direction.
    if (_path.Found() && _path.CornerCount() >= 2) {
        // Corner 0 is the zombie's own position, so corner 1 is the next place to head for. An
        // offset of (3, 0, 4) has length 5 and gives (0.6, 0, 0.8); a zero length is skipped, as
        // dividing by it would give no valid direction.
        const Vec3 toCorner = _path.Corner(1) - position;
        const float length = glm::length(toCorner);
        if (length > 0)
            _moveVector = toCorner / length;
    }
    const PlayerControllerScript* controller = _playerControllerScript.Get();
    const bool inVehicle = controller && controller->_isInVehicle;
    // Getting in or out changes which collider counts as the target. OnTriggerExit would then
    // ignore the old target leaving, so the attack is ended here.
    if (_wasInCar != inVehicle)
        StopAttacking();
    _wasInCar = inVehicle;
}

void ZombieControllerScript::FadeHitFlash() {
    // Stops at exactly 0, so the last call clears the flash and Update stops calling. With 0.06
    // seconds left the body is half white.
    _hitFlash = std::max(0.0f, _hitFlash - GetEngine().GetTime().DeltaTime());
    if (SkinnedMeshRenderer* body = _bodyRenderer.Get())
        body->SetFlash(_hitFlash / kHitFlashSeconds);
}

void ZombieControllerScript::UpdateAnimationState() {
    Animator* animator = _animationController.Get();
    const PhysicsBody* rb = _rb.Get();
    if (!animator || !rb)
        return;
    // Reads the real velocity, which TurnAndMove sets to zero whenever _speed is 0, as in a climb
    // or an attack.
    animator->SetBool(kIsMoving, glm::length(rb->Velocity()) > 0);
    animator->SetBool(kIsAttacking, _isAttacking);
}

void ZombieControllerScript::FixedUpdate() {
    TurnAndMove();
}

void ZombieControllerScript::TurnAndMove() {
    PhysicsBody* rb = _rb.Get();
    if (!IsAlive() || !rb)
        return;
    // Before its first path the zombie has no direction to face: it keeps its rotation.
    if (glm::length(_moveVector) > 0) {
        const Quat target = math::LookRotation(glm::normalize(_moveVector), _vectorUp);
        // The share of the remaining turn made in this step: with a step of 0.02 seconds, 2.5 *
        // 0.02 = 0.05. The cap keeps a long step from turning past the target.
        const float t = std::min(1.0f, kTurnRate * GetEngine().GetTime().FixedDeltaTime());
        const Quat current = rb->Rotation();
        const Quat turned = Nlerp(current, target, t);
        // Facing its way already (within a few hundredths of a degree): writing the same pose
        // again would only move a whole rig's worth of transforms.
        if (std::abs(glm::dot(current, turned)) < kSameFacing)
            rb->SetRotation(turned);
    }
    // Replaces the whole velocity at each step, so pushes from collisions do not add up, and a
    // _speed of 0 holds the zombie in place.
    rb->SetVelocity(_moveVector * _speed);
}

void ZombieControllerScript::OnAnimationEvent(std::string_view name) {
    if (name == ZombieAnimatorController::kBlowEvent)
        Attack();
}

void ZombieControllerScript::Attack() {
    PlayerControllerScript* player = _playerControllerScript.Get();
    const Object* playerObject = _playerObject.Get();
    if (!IsAlive() || !player || !playerObject)
        return;
    const Vec3 position = GetTransform().Position();
    if (glm::distance(position, playerObject->GetTransform().Position()) > kAttackReach)
        StopAttacking();  // the blow still lands
    // Pushing at the zombie's position instead of the centre lets the blow turn the vehicle as
    // well as shove it. The driver takes half the damage, 5 of 10, even if there is no vehicle
    // body to push.
    if (player->_isInVehicle) {
        const VehicleController* vehicle = player->_vehicleController.Get();
        if (PhysicsBody* body = vehicle ? vehicle->Body() : nullptr)
            body->AddImpulseAtPosition(glm::normalize(GetTransform().Forward()) * _attackForce,
                                       position);
        player->TakeDamage(_attackDamage * kDrivingDamageShare);
    } else {
        player->TakeDamage(_attackDamage);
    }
}

void ZombieControllerScript::OnTriggerEnter(Collider& other) {
    const PlayerControllerScript* player = _playerControllerScript.Get();
    if (!IsAlive() || !player)
        return;
    const bool inVehicle = player->_isInVehicle;
    const bool accepted = (other.Tag() == "Player" && !inVehicle) ||
                          (other.Tag() == "Vehicle" && inVehicle) || other.Tag() == "Other";
    if (!accepted)
        return;
    VehicleController* vehicle = other.GetObject().GetComponentInParent<VehicleController>();
    const PhysicsBody* body = other.AttachedBody();
    // The vehicle is tested first, so a fast car counts as running over and not as a thrown
    // object. Another body moving at 12 deals 2 * 12 = 24 damage; anything slower becomes a target
    // to attack.
    if (vehicle && vehicle->Speed() > kRunOverSpeed) {
        RunOver(*vehicle, vehicle->Speed());
    } else if (body && glm::length(body->Velocity()) > kHurtingSpeed) {
        TakeDamage({._cause = HitCause::Object,
                    ._damage = kDamagePerSpeed * glm::length(body->Velocity())});
    } else {
        _isAttacking = true;
        _speed = 0;
    }
    // Measured to the other object's origin, not to the point of contact.
    const Vec3 otherPosition = other.GetObject().GetTransform().Position();
    if (glm::distance(GetTransform().Position(), otherPosition) > kAttackReach)
        StopAttacking();
}

// Kills at any speed, since the damage equals the health left. Above 25 the body is replaced by
// the burst. Hiding it and setting _isHittedByCar must come before TakeDamage, because Death reads
// both.
void ZombieControllerScript::RunOver(VehicleController& vehicle, float speed) {
    if (speed > kBurstSpeed) {
        if (Object* burst = _carBurst.Get()) {
            burst->GetTransform().SetPosition(GetTransform().Position() + kBurstHeight * _vectorUp);
            if (ParticleEffect* effect = burst->GetComponent<ParticleEffect>())
                effect->Play();
            PlaySound(burst);
        }
        if (SkinnedMeshRenderer* bodyRenderer = _bodyRenderer.Get())
            bodyRenderer->SetVisible(false);
    } else {
        PlaySound(_carHitSound.Get());
    }
    _isHittedByCar = true;
    TakeDamage({._cause = HitCause::Vehicle, ._damage = _health});
}

void ZombieControllerScript::OnTriggerExit(Collider& other) {
    const PlayerControllerScript* player = _playerControllerScript.Get();
    if (!IsAlive() || !player)
        return;
    const bool inVehicle = player->_isInVehicle;
    if ((other.Tag() == "Player" && !inVehicle) || (other.Tag() == "Vehicle" && inVehicle))
        StopAttacking();
}

void ZombieControllerScript::StopAttacking() {
    _isAttacking = false;
    _speed = _maxSpeed;
}

void ZombieControllerScript::TakeDamage(const Hit& hit) {
    // Written before Hurt, because Death reports the kill under this cause.
    _hitCause = hit._cause;
    Hurt(hit);
    // Hidden only after Hurt, so on a killing hit Death still finds the body visible and takes the
    // ragdoll route.
    if (hit._tearsBodyApart)
        if (SkinnedMeshRenderer* body = _bodyRenderer.Get())
            body->SetVisible(false);
}

void ZombieControllerScript::Hurt(const Hit& hit) {
    if (!IsAlive())
        return;  // the dead report their death once
    if (Animator* animator = _animationController.Get())
        animator->SetTrigger(kGetDamage);
    // A struck body flashes white for a moment, so every hit shows where it landed.
    _hitFlash = kHitFlashSeconds;
    if (SkinnedMeshRenderer* body = _bodyRenderer.Get())
        body->SetFlash(1);
    // May go below zero: 50 health survives a hit of 30 with 20 left, and a second one leaves -10
    // and kills.
    _health -= hit._damage;
    if (_health > 0)
        return;
    // A blast is recorded as well as a shot or a swing, so that it throws the body too.
    if (glm::length(hit._force) > 0 || hit._isExplosion) {
        // Stored before Death, which picks its routine by these values; ThrowBody uses them a
        // moment later, when the hit itself is gone.
        _missleForce = hit._force;
        _isExplosion = hit._isExplosion;
        _explosionForce = hit._explosionForce;
        _explosionPosition = hit._explosionPosition;
    }
    Death();
}

}  // namespace hh
