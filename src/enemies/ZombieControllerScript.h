#pragma once

#include <vector>

#include "platform/animation/Animation.h"
#include "platform/core/Core.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "round/Hit.h"

namespace hh {

class PlayerControllerScript;

// One zombie of the pool: it climbs out of the ground where it is sent, hunts the player along
// the navigation mesh, strikes when it touches the player, the vehicle or an "Other" object,
// dies into a ragdoll thrown by the killing hit, sinks and goes back to the pool. Life and
// death are in ZombieControllerScript.cpp, pursuit, attack and damage in ZombiePursuit.cpp.
class ZombieControllerScript : public Component, public AnimationEventListener, public Damageable {
public:
    int _animationZombieType = 0;
    float _health = 50;
    float _speed = 3;
    float _attackDamage = 10;
    float _attackForce = 500;
    float _maxHealth = 0;
    float _maxSpeed = 0;
    float _maxDamage = 0;
    float _maxForce = 0;
    std::vector<float> _maxMusclesWeight;
    Handle<Animator> _animationController;
    Handle<PhysicsBody> _rb;
    SceneRef<RagdollController> _ragdollController{"Ragdoll", RefRoot::Parent};
    SceneRef<> _playerObject{"Player Root/Player"};
    // What a vehicle's hit shows and sounds, kept beside the vehicle where it waits.
    SceneRef<> _carBurst{"Level/Car Origin/BloodExplosion"};
    SceneRef<> _carHitSound{"Level/Car Origin/CarHitSound"};
    Handle<PlayerControllerScript> _playerControllerScript;
    NavPath _path;
    Handle<SkinnedMeshRenderer> _bodyRenderer;
    std::vector<Handle<Collider>> _colliders;
    std::vector<Handle<CollisionPainter>> _bloodPainters;
    Handle<PhysicsBody> _chestBody;
    bool _isFirstTime = true;
    Vec3 _moveVector{0, 0, 0};
    bool _wasInCar = false;
    Vec3 _vectorUp{0, 1, 0};
    Vec3 _missleForce{0, 0, 0};
    Vec3 _explosionPosition{0, 0, 0};
    float _explosionForce = 0;
    bool _isExplosion = false;
    bool _isAttacking = false;
    bool _isHittedByCar = false;

    // --- What hurt it: each hit names its cause (the zombie's own falls and runs-over write
    // it first), so the killing hit's cause is known when the zombie dies (the report counts
    // kills by it).
    using HitCause = hh::HitCause;
    static constexpr int kHitCauseCount = hh::kHitCauseCount;
    HitCause _hitCause = HitCause::Object;
    HitCause _killedBy = HitCause::Object;

    static void DeclareFields(FieldTable<ZombieControllerScript>& table);

    // --- Life (ZombieControllerScript.cpp) ---
    void MuliplyZombieParams(float multiplier);
    void Death();
    Routine WaitForClimbOut();
    Routine WaitForRagdollFreeze();
    Routine WaitForBodyDestroy();

    // --- Pursuit, attack and damage (ZombiePursuit.cpp) ---
    void GenerateWayPoint();
    void UpdateAnimationState();
    // The physics step's part: turn towards the direction of travel and move along it.
    void TurnAndMove();
    void Attack();
    // A hit: of the player's weapons, of the vehicle running the zombie over, of an object
    // thrown at it. Its cause is what the kill is counted by.
    void TakeDamage(const Hit& hit) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnAnimationEvent(std::string_view name) override;

    bool IsAlive() const { return _health > 0; }
    // Seconds left of the white flash a hit gives the body (0: none showing).
    float HitFlash() const { return _hitFlash; }
    static constexpr float kHitFlashSeconds = 0.12f;
    // Where the zombie stands in its life, for the run report and the tests.
    enum class LifeState : uint8_t { Climbing, Hunting, Attacking, Dead };
    LifeState State() const;

    // Game seconds a thrown body may take to come to rest before it is treated as at rest.
    static constexpr float kMaxRagdollWait = 10;
    // The blast that throws a body killed by an explosion.
    static constexpr float kExplosionRadius = 5;
    // Seconds the zombie stands up out of the ground before it walks.
    static constexpr float kClimbHold = 2;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void FindParts();
    void RecordBaseStats();
    void SetCollidersEnabled(bool enabled);
    void SetBloodPaintersEnabled(bool enabled);
    bool BodyVisible() const;
    void ReturnToPool();
    void RunOver(VehicleController& vehicle, float speed);
    // The damage step of a hit: the flash, the health, and death with how the body is thrown.
    void Hurt(const Hit& hit);
    void StopAttacking();
    void ThrowBody();
    void FadeHitFlash();

    float _hitFlash = 0;
    bool _wasEnabled = false;  // the creation step covers the first activation
    bool _isClimbing = false;
    float _speedBeforeClimb = 0;
};

}  // namespace hh
