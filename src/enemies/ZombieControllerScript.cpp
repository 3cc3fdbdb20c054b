/*
 * Carries a pooled zombie through each life, from climbing out of the ground to its return to the
 * pool. Awake finds the parts, records the base stats and starts the first climb; for later lives
 * OnEnable resets the per-life state and starts it instead. Death then chains coroutines: a thrown
 * body first waits for its ragdoll to rest, then each body sinks and ends in ReturnToPool. Death
 * leaves _speed at 0 and OnEnable refills neither speed nor health, so a reused zombie needs
 * MuliplyZombieParams before it is activated.
 */
#include "enemies/ZombieControllerScript.h"

#include "enemies/ZombieAnimatorParams.h"
#include "platform/core/ComponentType.h"
#include "player/PlayerControllerScript.h"
#include "round/RoundEvents.h"

namespace hh {

namespace {
using zombie_anim::kZombieId;
// FindParts relies on this order: index 1 must stay the chest, whose body takes the killing
// impulse.
constexpr const char* kBloodBones[3] = {"Hips_jnt", "Chest_jnt", "Head_jnt"};
constexpr float kSinkDelay = 3;
constexpr float kSinkDepth = -5;
// Both the length of the sinking tween and the wait before ReturnToPool, so the body is not
// switched off halfway down.
constexpr float kSinkTime = 5;

// Only logs. Setup carries on without the part, which is why the methods below test each handle
// before using it.
void MissingPart(const Object& zombie, const char* what) {
    Log::Error(zombie.Path() + ": the zombie has no " + what);
}
}  // namespace

void ZombieControllerScript::DeclareFields(FieldTable<ZombieControllerScript>& table) {
    table.Field("_animationZombieType", &ZombieControllerScript::_animationZombieType)
        .Refs(&ZombieControllerScript::_ragdollController, &ZombieControllerScript::_playerObject,
              &ZombieControllerScript::_carBurst, &ZombieControllerScript::_carHitSound);
}

void ZombieControllerScript::Awake() {
    FindParts();
    RecordBaseStats();
    _path.Clear();
    // The first climb starts here, so the first OnEnable must not start another: a second routine
    // would save the already zeroed _speed and the zombie would stand still after climbing.
    StartRoutine(WaitForClimbOut());
    _isFirstTime = false;
}

void ZombieControllerScript::FindParts() {
    Object& self = GetObject();
    _animationController = self.GetComponent<Animator>();
    if (Animator* animator = _animationController.Get())
        animator->SetInteger(kZombieId, _animationZombieType);
    else
        MissingPart(self, "animator");
    _rb = self.GetComponent<PhysicsBody>();
    // With no angular velocity allowed, collisions cannot spin or topple the zombie; it turns only
    // when TurnAndMove sets its rotation.
    if (PhysicsBody* rb = _rb.Get())
        rb->SetMaxAngularVelocity(0);
    else
        MissingPart(self, "physics body");

    // The ragdoll and the bones hang under the parent, beside this object, so bones are searched
    // from there and not from self.
    Object* pooled = self.Parent();
    if (RagdollController* controller = _ragdollController.Get())
        controller->Muscles();  // builds the bones' bodies, the chest's among them

    _playerControllerScript =
        _playerObject ? _playerObject->GetComponent<PlayerControllerScript>() : nullptr;
    if (!_playerControllerScript)
        MissingPart(self, "player to hunt at \"Player Root/Player\"");
    _bodyRenderer = self.GetComponentInChildren<SkinnedMeshRenderer>(true);
    if (!_bodyRenderer)
        MissingPart(self, "skinned body");

    _colliders.clear();
    for (const auto& c : self.Components())
        if (auto* collider = dynamic_cast<Collider*>(c.get()))
            _colliders.emplace_back(collider);
    // One slot per bone, left empty when the painter is missing, so the indexes keep matching
    // kBloodBones.
    _bloodPainters.assign(3, {});
    for (int i = 0; i < 3; ++i) {
        Object* bone = pooled ? pooled->FindDescendant(kBloodBones[i]) : nullptr;
        if (bone)
            _bloodPainters[size_t(i)] = bone->GetComponent<CollisionPainter>();
        if (!_bloodPainters[size_t(i)])
            MissingPart(self, (std::string("blood painter on \"") + kBloodBones[i] + "\"").c_str());
        if (i == 1)
            _chestBody = bone ? bone->GetComponent<PhysicsBody>() : nullptr;
    }
    if (!_chestBody)
        MissingPart(self, "physics body on \"Chest_jnt\"");
}

// MuliplyZombieParams scales from these values, so they must be taken once, before anything has
// scaled or damaged the zombie.
void ZombieControllerScript::RecordBaseStats() {
    _maxHealth = _health;
    _maxSpeed = _speed;
    _maxDamage = _attackDamage;
    _maxForce = _attackForce;
    _maxMusclesWeight.clear();
    if (RagdollController* ragdoll = _ragdollController.Get())
        for (const RagdollMuscle& muscle : ragdoll->Muscles()) {
            // A muscle without a body still gets an entry, 0, because masses are matched to
            // muscles by index later.
            const PhysicsBody* body = muscle._body.Get();
            _maxMusclesWeight.push_back(body ? body->Mass() : 0);
        }
}

void ZombieControllerScript::OnEnable() {
    if (!_wasEnabled) {
        _wasEnabled = true;  // the creation step has just set this life up
        return;
    }
    if (_isFirstTime)
        return;
    _isAttacking = false;
    _isHittedByCar = false;
    _hitCause = HitCause::Object;
    if (PhysicsBody* rb = _rb.Get())
        rb->SetKinematic(false);
    // Brought up to date so that GenerateWayPoint does not take the last life's value for a change
    // and call StopAttacking, which would give the zombie its speed back in the middle of the
    // climb.
    if (const PlayerControllerScript* player = _playerControllerScript.Get())
        _wasInCar = player->_isInVehicle;
    // One factor drives both the animation and the speed, so the steps keep matching the ground
    // covered: at 1.2 a speed of 3 becomes 3.6.
    const float playback = GetEngine().GetRandom().Range(0.8f, 1.2f);
    if (Animator* animator = _animationController.Get())
        animator->SetSpeed(playback);
    _speed *= playback;
    _missleForce = Vec3(0, 0, 0);
    // A blast kill is recorded too, so a flag left by the last life must not throw this one.
    _isExplosion = false;
    // Started after the speed is scaled, because the climb saves _speed and puts that value back
    // at its end.
    StartRoutine(WaitForClimbOut());
}

// Works from the recorded base values, so repeated calls do not build up. With a base health of
// 50, a multiplier of 1 gives 62.5 and 2 gives 125; a base speed of 3 becomes 1.5 and 3.
void ZombieControllerScript::MuliplyZombieParams(float multiplier) {
    const float m = multiplier;
    GetTransform().SetLocalScale(Vec3(m, m, m));
    _health = 1.25f * m * _maxHealth;
    _speed = 0.5f * m * _maxSpeed;
    _attackDamage = 2 * m * _maxDamage;
    _attackForce = 1.4f * m * _maxForce;
    RagdollController* ragdoll = _ragdollController.Get();
    if (!ragdoll)
        return;
    const std::vector<RagdollMuscle>& muscles = ragdoll->Muscles();
    for (size_t i = 0; i < muscles.size() && i < _maxMusclesWeight.size(); ++i)
        if (PhysicsBody* body = muscles[i]._body.Get())
            body->SetMass(1.5f * m * _maxMusclesWeight[i]);
}

// Holds the zombie in place for about 2.1 seconds by zeroing _speed. The body is shown after the
// first 0.1, since the last death may have hidden it; colliders and blood painters come on only at
// the end.
Routine ZombieControllerScript::WaitForClimbOut() {
    _isClimbing = true;
    _speedBeforeClimb = _speed;
    _speed = 0;
    co_await WaitForSeconds{0.1f};
    if (SkinnedMeshRenderer* body = _bodyRenderer.Get())
        body->SetVisible(true);
    co_await WaitForSeconds{kClimbHold};
    SetCollidersEnabled(true);
    _speed = _speedBeforeClimb;
    SetBloodPaintersEnabled(true);
    _isClimbing = false;
}

void ZombieControllerScript::Death() {
    if (PhysicsBody* rb = _rb.Get())
        rb->SetKinematic(true);
    // RunOver hides a burst body before its hit arrives, so that zombie skips the ragdoll and goes
    // straight to WaitForBodyDestroy. A missing renderer counts as hidden.
    const bool visible = BodyVisible();
    if (visible) {
        // The ragdoll poses the body from now on; the animation would fight it.
        if (Animator* animator = _animationController.Get())
            animator->SetEnabled(false);
        if (RagdollController* ragdoll = _ragdollController.Get())
            ragdoll->SetState(RagdollState::Frozen);
    }
    _speed = 0;
    // Copied because TakeDamage overwrites _hitCause even when a later hit strikes the dead body.
    _killedBy = _hitCause;
    if (RoundEvents* round = RoundEvents::Of(GetEngine()))
        round->AddKill(_isHittedByCar, _killedBy);
    SetCollidersEnabled(false);
    const bool thrown = glm::length(_missleForce) > 0 || _isExplosion;
    if (thrown && visible)
        StartRoutine(WaitForRagdollFreeze());
    else
        StartRoutine(WaitForBodyDestroy());
}

Routine ZombieControllerScript::WaitForRagdollFreeze() {
    co_await WaitForSeconds{0.1f};
    ThrowBody();
    // A ragdoll that never comes to rest must not keep its zombie out of the pool.
    float waited = 0;
    // Fetched again after each frame, since the ragdoll may have gone while the routine was
    // suspended.
    RagdollController* ragdoll = _ragdollController.Get();
    while (ragdoll && !ragdoll->IsFrozen() && waited < kMaxRagdollWait) {
        co_await WaitForNextFrame{};
        waited += GetEngine().GetTime().DeltaTime();
        ragdoll = _ragdollController.Get();
    }
    StartRoutine(WaitForBodyDestroy());
}

void ZombieControllerScript::ThrowBody() {
    PhysicsBody* chest = _chestBody.Get();
    if (!chest)
        return;
    if (_isExplosion)
        chest->AddExplosionImpulse(_explosionForce, _explosionPosition, kExplosionRadius, 0);
    else
        chest->AddImpulse(_missleForce);
}

// Takes 8 seconds in all: 3 lying still, then 5 sinking.
Routine ZombieControllerScript::WaitForBodyDestroy() {
    co_await WaitForSeconds{kSinkDelay};
    if (Object* pooled = GetObject().Parent())
        GetEngine().Tweens().MoveY(*pooled, kSinkDepth, kSinkTime);
    SetBloodPaintersEnabled(false);
    co_await WaitForSeconds{kSinkTime};
    ReturnToPool();
}

// Deactivates the pooled object before resetting the ragdoll and animator, so the body is not seen
// snapping back. The round is told last, once the zombie is ready for reuse.
void ZombieControllerScript::ReturnToPool() {
    if (Object* pooled = GetObject().Parent())
        pooled->SetActive(false);
    if (RagdollController* ragdoll = _ragdollController.Get()) {
        ragdoll->SetState(RagdollState::Alive);
        ragdoll->SetMode(RagdollMode::Disabled);
    }
    if (Animator* animator = _animationController.Get())
        animator->SetEnabled(true);  // wakes with the next activation, climbing out again
    if (RoundEvents* round = RoundEvents::Of(GetEngine()))
        round->OnZombieReturned();
}

void ZombieControllerScript::SetCollidersEnabled(bool enabled) {
    for (const Handle<Collider>& c : _colliders)
        if (Collider* collider = c.Get())
            collider->SetEnabled(enabled);
}

void ZombieControllerScript::SetBloodPaintersEnabled(bool enabled) {
    for (const Handle<CollisionPainter>& p : _bloodPainters)
        if (CollisionPainter* painter = p.Get())
            painter->SetEnabled(enabled);
}

bool ZombieControllerScript::BodyVisible() const {
    const SkinnedMeshRenderer* body = _bodyRenderer.Get();
    return body && body->Visible();
}

// The order of the tests decides: death outranks climbing, and climbing outranks an attack flag.
ZombieControllerScript::LifeState ZombieControllerScript::State() const {
    if (!IsAlive())
        return LifeState::Dead;
    if (_isClimbing)
        return LifeState::Climbing;
    return _isAttacking ? LifeState::Attacking : LifeState::Hunting;
}

}  // namespace hh
