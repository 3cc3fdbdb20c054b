#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "player/WeaponChange.h"

namespace hh {

class Text;

// The player character: reads the two on-screen sticks, runs and turns on foot, aims its upper
// body and drives the animator. Other components read `_health`, `_maxHealth`, `_isInVehicle`
// and `_vehicleController` directly.
class PlayerControllerScript : public Component {
public:
    float _speed = 4;
    float _sprintSpeed = 7;
    float _maxAimAngle = 60;
    Handle<VehicleController> _vehicleController;
    std::vector<const AudioClip*> _clips;
    float _missleSpeed = 40;
    float _shotsTimeGap = 0.2f;
    float _cameraShakeStrenght = 0.3f;
    int _ammoCount = 0;
    const AudioClip* _weaponSound = nullptr;
    Handle<ParticleEffect> _muzzleFlash;
    Handle<ParticleEffect> _rpgFire;
    Handle<Object> _weaponHand;
    Handle<SoundSource> _audioSource;
    Handle<Animator> _animationController;
    Handle<Object> _cameraObject;
    Handle<PhysicsBody> _rb;
    Handle<AimSolver> _aimSolver;
    Handle<Recoil> _recoil;
    SceneRef<> _interactWithVehicleObject{"Canvas/InteractWithVehicle"};
    std::vector<Handle<Object>> _missles;
    float _health = 100;
    float _maxHealth = 0;
    float _maxAngle = 0;
    int _maxAmmo = 0;
    bool _isInVehicle = false;
    Vec3 _vectorUp{0, 1, 0};
    Vec3 _vectorForward{0, 0, 1};
    Vec3 _vectorRight{1, 0, 0};
    Vec3 _vectorZero{0, 0, 0};
    bool _isAllowToMove = true;
    bool _isMeleeAttackEnabled = false;
    Vec2 _walkInput{0, 0};
    Vec3 _aimInput{0, 0, 0};
    float _angleVel = 0;
    static constexpr float _rad2Deg = 57.29578f;
    bool _isEnter = false;
    float _currentShotsTimeGap = 0.1f;
    int _currentMissleID = 0;
    float TEST_MAGNITUED = 1;
    bool _isImmortal = false;

    static void DeclareFields(FieldTable<PlayerControllerScript>& table);

    // Clears the held stick values, then lets the sticks be read (or not) from the next frame.
    void AllowToMove(bool isAllow);

    // The steps of the per-frame and physics-step flows, public for the components and tests
    // that drive them one at a time.
    void PlayerInput();
    void CharacterController();
    void CharacterMovement();
    void UpdateAnimationValues();
    void Aiming();
    void RotateCharacter();
    int WeaponId() const;

    // --- Health (PlayerHealth.cpp) ---
    // A blow: blood, a camera shake and the health gauge; ignored while dead or immortal.
    void TakeDamage(float damage);
    // A health bonus heals, never past the maximum.
    void TakeBuff(float healthPoints);
    // Health ran out: off the vehicle, into the ragdoll, colliders off, the death panel.
    void Death();
    // A watched advert brings the player back at full health, immortal for two seconds.
    void Revive();
    Routine WaitForRevive();
    int _deaths = 0;
    int _revives = 0;

    // --- Weapons and firing (PlayerWeapons.cpp)
    // Takes a weapon (see WeaponChange): a weapon bonus's, or the melee weapon again when the
    // rounds run out.
    void ChangeWeapon(const WeaponChange& change);
    void EnableMeleeAttack();
    void DisableMeleeAttack();
    // One physics step of the fire button held: counts down, then fires the weapon held.
    void Shooting();
    void ShotWithPistorOrRifle();
    void ShotWithRPG();
    void ShotWithShotgun();
    // Ends the flight of pool slot `missleID`.
    void DeactivateMissle(int missleID);
    // Run totals for the report: projectiles launched, bonuses taken by kind.
    int _shotsFired = 0;
    int _weaponPickups = 0;
    int _healthPickups = 0;
    int _fuelPickups = 0;

    // --- Driving (PlayerDriving.cpp)
    // The press of the HUD button "InteractWithVehicle": gets in, or out on a free side.
    void InteractWithAuto();
    // Each frame at the wheel: the controls drive the vehicle and the player rides along.
    void AutoController();
    // A fuel bonus tops up the tank, never past its capacity.
    void TakeFuel(float fuelPoints);
    // Puts the player back on foot beside the vehicle, whatever the health (death does).
    void LeaveVehicle();

    // The blood burst beside the player ("Player Root/BloodHit"), which its weapons' hits use.
    Object* BloodHit() const { return _bloodHit.Get(); }

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    // --- Driving (PlayerDriving.cpp)
    void FindMapVehicle();
    void SwitchToVehicle(bool driving);
    void PlaceBesideVehicle(const VehicleController& vehicle);
    void ShowCharacter(bool shown);
    void SwitchDrivingHud(bool driving);
    void PushFuelGauge(const VehicleController& vehicle) const;
    void AddDrivingReport();
    // The vehicle's colliders the player's trigger touches, so the button stays up along a
    // vehicle made of several colliders.
    int _vehicleContacts = 0;
    // What entering stopped drawing, so leaving brings back exactly that.
    Handle<SkinnedMeshRenderer> _hiddenBody;
    std::vector<Handle<MeshRenderer>> _hiddenMeshes;
    std::vector<MeshRenderer*> _meshScratch;
    static constexpr size_t kMeshRoom = 64;

    float DeltaTime() const { return GetEngine().GetTime().DeltaTime(); }
    bool IsAiming() const { return glm::length(_aimInput) > 0; }
    bool IsWalking() const { return glm::length(_walkInput) > 0; }

    // --- Health (PlayerHealth.cpp)
    RagdollController* Ragdoll() const;
    // Moves the particle effect to the player, `offset` above, and plays it.
    void PlayEffect(ParticleEffect* effect, const Vec3& offset);
    void SetOwnCollidersEnabled(bool enabled);
    RoutineHandle _reviveRoutine;

    // --- Weapons and firing (PlayerWeapons.cpp)
    Vec3 AimPosition() const;
    Quat AimRotation() const;
    void PlayFlash(ParticleEffect* flash);
    enum class Projectile : uint8_t { Bullet, Rocket };
    void LaunchMissle(Projectile kind, const Vec3& target);
    Collider* MeleeHitVolume() const;
    void ShowAmmoBars(bool show);
    Handle<Object> _aimPoint;  // "Sightpin Target" of the firearm held
    // The projectiles of each pool slot in `_missles`, found once when the pool is set up.
    std::vector<std::array<Handle<Object>, 2>> _missleProjectiles;

    // The rig's and the HUD's objects the player drives, found when the scene is built.
    SceneRef<> _bullets{"Bullets", RefRoot::Self};
    SceneRef<ParticleEffect> _healEffect{"Heal Effect", RefRoot::Self};
    SceneRef<ParticleEffect> _reviveEffect{"Revive Effect", RefRoot::Self};
    SceneRef<> _bloodHit{"BloodHit", RefRoot::Parent};
    SceneRef<> _ammoBars{"Canvas/AmmoBars"};
    SceneRef<Text> _interactLabel{"Canvas/InteractWithVehicle/Text"};
    std::array<SceneRef<>, 4> _drivingHud{SceneRef<>("Canvas/Shift"), SceneRef<>("Canvas/Brake"),
                                          SceneRef<>("Canvas/VehicleFuelBars"),
                                          SceneRef<>("Canvas/Vehicle Arrows")};
    std::array<SceneRef<>, 2> _onFootHud{SceneRef<>("Canvas/Joystick 1"),
                                         SceneRef<>("Canvas/Joystick 2")};
    // A yard without a game manager may still hold its vehicle here; a yard may have none.
    SceneRef<> _carOrigin{"Level/Car Origin", RefRoot::Scene, RefNeed::Optional};
};

}  // namespace hh
