/*
 * Runs the player on foot and hands each frame to AutoController while driving. Update reads the
 * sticks into _walkInput and _aimInput, then turns the character, feeds the animator and aims;
 * FixedUpdate uses the same held values to set the velocity and to fire. Walking and aiming are
 * judged from those two vectors alone, so clearing them ends both. Awake has to come first, since
 * it caches the components, builds the projectile lists and sets the health and aim limits. Both
 * update flows stop once health reaches zero.
 */
#include "player/PlayerControllerScript.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/ComponentType.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "player/PlayerAnimatorParams.h"

namespace hh {

namespace {
using namespace player_anim;
constexpr float kFacingSmoothTime = 0.05f;
constexpr float kAnimationDampTime = 0.1f;
constexpr float kAimReach = 10;
constexpr float kAimFollowRate = 10;

// Unlike glm::normalize, this gives zero for a stick at rest instead of dividing by zero.
Vec3 NormalizedOrZero(const Vec3& v) {
    const float length = glm::length(v);
    return length > 0 ? v / length : Vec3(0, 0, 0);
}
}  // namespace

void PlayerControllerScript::DeclareFields(FieldTable<PlayerControllerScript>& t) {
    t.Field("_speed", &PlayerControllerScript::_speed)
        .Field("_sprintSpeed", &PlayerControllerScript::_sprintSpeed)
        .Field("_maxAimAngle", &PlayerControllerScript::_maxAimAngle)
        .Field("_clips", &PlayerControllerScript::_clips)
        .Field("_missleSpeed", &PlayerControllerScript::_missleSpeed)
        .Field("_shotsTimeGap", &PlayerControllerScript::_shotsTimeGap)
        .Field("_cameraShakeStrenght", &PlayerControllerScript::_cameraShakeStrenght)
        .Field("_ammoCount", &PlayerControllerScript::_ammoCount)
        .Field("_weaponSound", &PlayerControllerScript::_weaponSound)
        .Field("_muzzleFlash", &PlayerControllerScript::_muzzleFlash)
        .Field("_rpgFire", &PlayerControllerScript::_rpgFire)
        .Field("_weaponHand", &PlayerControllerScript::_weaponHand)
        .Field("_health", &PlayerControllerScript::_health)
        .Field("TEST_MAGNITUED", &PlayerControllerScript::TEST_MAGNITUED)
        .Refs(&PlayerControllerScript::_interactWithVehicleObject,
              &PlayerControllerScript::_bullets, &PlayerControllerScript::_healEffect,
              &PlayerControllerScript::_reviveEffect, &PlayerControllerScript::_bloodHit,
              &PlayerControllerScript::_ammoBars, &PlayerControllerScript::_interactLabel,
              &PlayerControllerScript::_drivingHud, &PlayerControllerScript::_onFootHud,
              &PlayerControllerScript::_carOrigin);
}

void PlayerControllerScript::Awake() {
    Object& self = GetObject();
    // The character's meshes are listed at each switch to the wheel: room for them, the
    // weapons it may pick up included, so the first drive allocates nothing.
    _meshScratch.reserve(kMeshRoom);
    _hiddenMeshes.reserve(kMeshRoom);
    _animationController = self.GetComponent<Animator>();
    _rb = self.GetComponent<PhysicsBody>();
    _aimSolver = self.GetComponent<AimSolver>();
    _recoil = self.GetComponent<Recoil>();
    _audioSource = self.GetComponent<SoundSource>();

    World& world = GetWorld();
    Camera* main = Camera::Main(GetEngine());
    _cameraObject = main ? &main->GetObject() : world.FindWithTag("MainCamera");

    // The pool leaves the player for the scene root so shots in flight do not move with it.
    _missles.clear();
    _missleProjectiles.clear();
    if (Object* bullets = _bullets.Get()) {
        _missles.reserve(bullets->ChildCount());
        _missleProjectiles.reserve(bullets->ChildCount());
        for (size_t i = 0; i < bullets->ChildCount(); ++i) {
            Object* slot = bullets->Child(i);
            // Both lists gain one entry per slot in the same order, so one slot index serves both.
            _missles.emplace_back(slot);
            // Found once here, so a shot never looks its projectile up by name.
            _missleProjectiles.push_back({slot->Find("Bullet"), slot->Find("Rocket")});
        }
        bullets->SetParent(nullptr, true);
    }

    if (PhysicsBody* rb = _rb.Get())
        rb->SetMaxAngularVelocity(0);

    // The health set before Awake becomes the maximum. The configured aim cone moves to _maxAngle
    // and the working limit starts at 0, which makes RotateCharacter face the aim directly until
    // the limit is raised.
    _maxHealth = _health;
    _maxAngle = _maxAimAngle;
    _maxAimAngle = 0;

    // The provider captures this and reads the fields when it is called, so OnDestroy has to
    // remove it.
    GetEngine().Report().AddProvider(this, "player", [this] {
        const Vec3 p = GetTransform().Position();
        return nlohmann::json{
            {"position", {p.x, p.y, p.z}},
            {"yaw", math::YawOf(GetTransform().Forward())},
            {"health", _health},
            {"weaponId", WeaponId()},
            {"ammo", _ammoCount},
            {"maxAmmo", _maxAmmo},
            {"shots", _shotsFired},
            {"pickups",
             {{"weapon", _weaponPickups}, {"health", _healthPickups}, {"fuel", _fuelPickups}}},
            {"inVehicle", _isInVehicle},
            {"alive", _health > 0},
            {"deaths", _deaths},
            {"revives", _revives}};
    });
    AddDrivingReport();
}

void PlayerControllerScript::OnDestroy() {
    GetEngine().Report().RemoveProviders(this);
    // The next scene starts on foot, whatever this one ended in.
    if (InputSystem* input = GetEngine().Server<InputSystem>(); input && _isInVehicle)
        input->SetDrivingKeys(false);
}

int PlayerControllerScript::WeaponId() const {
    // The animator's parameter is where the held weapon is read from. Without an animator the
    // result is 0, which matches no WeaponId value.
    const Animator* animator = _animationController.Get();
    return animator ? animator->GetInteger(kWeaponId) : 0;
}

void PlayerControllerScript::AllowToMove(bool isAllow) {
    // Once reading is off, PlayerInput no longer overwrites these, so a stick held at that moment
    // would keep the player walking or aiming.
    _walkInput = {0, 0};
    _aimInput = {0, 0, 0};
    _isAllowToMove = isAllow;
}

void PlayerControllerScript::Update() {
    if (_health <= 0)
        return;
    if (_isAllowToMove)
        PlayerInput();
    if (_isInVehicle) {
        AutoController();
        return;
    }
    CharacterController();
    // Runs after CharacterController, so the movement is measured against this frame's facing.
    UpdateAnimationValues();

    const bool aiming = IsAiming();
    const bool melee = WeaponId() == kMeleeWeapon;
    AimSolver* aimSolver = _aimSolver.Get();
    if (aiming) {
        // The solver is simply set on every aiming frame, while the melee attack is started only
        // once per hold, guarded by _isMeleeAttackEnabled.
        if (!melee && aimSolver)
            aimSolver->SetEnabled(true);
        else if (melee && !_isMeleeAttackEnabled)
            EnableMeleeAttack();
        Aiming();
        RotateCharacter();
        return;
    }
    if (!melee && aimSolver)
        aimSolver->SetEnabled(false);
    else if (melee && _isMeleeAttackEnabled)
        DisableMeleeAttack();
    // Between bursts the shot countdown settles back to its short gap.
    if (_currentShotsTimeGap > 0.1f)
        _currentShotsTimeGap -= DeltaTime();
    else
        _currentShotsTimeGap = 0.1f;
}

void PlayerControllerScript::FixedUpdate() {
    if (_health <= 0 || _isInVehicle)
        return;
    CharacterMovement();
    // A melee weapon never reaches Shooting; Update starts and ends its attack instead.
    if (IsAiming() && WeaponId() != kMeleeWeapon)
        Shooting();
}

void PlayerControllerScript::PlayerInput() {
    const InputSystem* input = GetEngine().Server<InputSystem>();
    // A frozen game (pause window, tally, death offer) hides the touch sticks; the keys and
    // pads that feed the same axes must not turn the player or swing the blade meanwhile.
    if (!input || GetEngine().GetTime().TimeScale() == 0) {
        _walkInput = {0, 0};
        _aimInput = {0, 0, 0};
        return;
    }
    _walkInput = {input->GetAxisRaw("Horizontal 1"), input->GetAxisRaw("Vertical 1")};
    // The aim stick is stored in the ground plane, its vertical as z, while the walk stick stays
    // two-dimensional until it is used.
    _aimInput = {input->GetAxisRaw("Horizontal 2"), 0, input->GetAxisRaw("Vertical 2")};
}

void PlayerControllerScript::CharacterController() {
    // While aiming, RotateCharacter owns the facing, so the two never turn the body in the same
    // frame.
    if (!IsWalking() || IsAiming())
        return;
    const Object* camera = _cameraObject.Get();
    const Quat cameraRotation = camera ? camera->GetTransform().Rotation() : Quat(1, 0, 0, 0);
    // Stick horizontal along the camera's right, stick vertical along the camera's up.
    const Vec3 d = cameraRotation * Vec3(_walkInput.x, _walkInput.y, 0);
    Transform& transform = GetTransform();
    // With atan2(x, z) a yaw of 0 faces +Z and 90 faces +X. The goal below uses the same order and
    // ignores the height of d.
    const float current = std::atan2(transform.Forward().x, transform.Forward().z) * _rad2Deg;
    const float goal = std::atan2(d.x, d.z) * _rad2Deg;
    // _angleVel carries the damper's speed from frame to frame, so it must persist between calls.
    const float yaw =
        math::SmoothDampAngle(current, goal, _angleVel, kFacingSmoothTime, DeltaTime());
    transform.SetRotation(math::AngleAxis(yaw, _vectorUp));
}

void PlayerControllerScript::CharacterMovement() {
    PhysicsBody* rb = _rb.Get();
    if (!rb)
        return;
    // The vertical speed is carried over in both branches, so walking or stopping does not cancel
    // a fall.
    const float vertical = rb->Velocity().y;
    if (IsWalking()) {
        // Normalizing makes diagonals no faster than straight lines, and a half-tilted stick still
        // gives full speed. IsWalking rules out the zero vector here.
        const Vec3 direction =
            glm::normalize(_walkInput.y * _vectorForward + _walkInput.x * _vectorRight);
        const float speed = IsAiming() ? _speed : _sprintSpeed;
        rb->SetVelocity(direction * speed + _vectorUp * vertical);
    } else {
        // Horizontal speed drops to zero at once, so the player does not slide after the stick is
        // released.
        rb->SetVelocity({0, vertical, 0});
    }
}

void PlayerControllerScript::UpdateAnimationValues() {
    Animator* animator = _animationController.Get();
    if (!animator)
        return;
    const Vec3 move = NormalizedOrZero(_walkInput.y * _vectorForward + _walkInput.x * _vectorRight);
    // The blend needs movement relative to the body. Facing +X while moving along +Z gives (-1, 0,
    // 0), a strafe to the left.
    const Vec3 local = glm::inverse(GetTransform().Rotation()) * move;
    const float dt = DeltaTime();
    animator->SetFloat(kHorizontal, local.x, kAnimationDampTime, dt);
    animator->SetFloat(kVertical, local.z, kAnimationDampTime, dt);
    animator->SetBool(kIsAim, IsAiming());
    // Written only while the melee weapon is held; with other weapons the flag keeps its last
    // value.
    if (WeaponId() == kMeleeWeapon)
        animator->SetBool(kIsMeleeAttacking, IsAiming());
    // The same test that picks _sprintSpeed in CharacterMovement, so motion and speed agree.
    animator->SetBool(kIsSprint, !IsAiming() && IsWalking());
}

void PlayerControllerScript::Aiming() {
    if (WeaponId() == kMeleeWeapon)
        return;
    AimSolver* aimSolver = _aimSolver.Get();
    if (!aimSolver)
        return;
    // Needs a non-zero _aimInput, which Update ensures by calling this only while aiming.
    const Vec3 goal = GetTransform().Position() + glm::normalize(_aimInput) * kAimReach;
    // The target closes part of the gap each frame: at 0.02 s the fraction is 0.2. The cap stops
    // frames longer than 0.1 s from overshooting the goal.
    const float fraction = std::min(1.0f, kAimFollowRate * DeltaTime());
    aimSolver->SetTarget(glm::mix(aimSolver->Target(), goal, fraction));
}

void PlayerControllerScript::RotateCharacter() {
    // The angle measured below never exceeds 180 either way, so such a cone covers every direction
    // and the body need not turn.
    if (_maxAimAngle >= 180)
        return;
    Transform& transform = GetTransform();
    const Vec3 a = NormalizedOrZero(_aimInput.z * _vectorForward + _aimInput.x * _vectorRight);
    if (_maxAimAngle > 0) {
        // In the body's own frame the angle is signed: positive to the right of its forward axis,
        // negative to the left.
        const Vec3 local = glm::inverse(transform.Rotation()) * a;
        const float theta = std::atan2(local.x, local.z) * _rad2Deg;
        if (std::abs(theta) <= std::abs(_maxAimAngle))
            return;
        // Only the excess turns the body, so the aim ends on the edge of the cone.
        const float turn = theta > 0 ? theta - _maxAimAngle : theta + _maxAimAngle;
        // With a limit of 60, an aim at 90 turns the body by 30 and an aim at -90 by -30, leaving
        // 60 either way. Multiplying on the right applies the turn in the body's own frame.
        transform.SetRotation(transform.Rotation() * math::AngleAxis(turn, _vectorUp));
        return;
    }
    // Reached when the limit is zero or less: the body snaps to the aim with no smoothing. Without
    // a camera the world axes stand in for its own.
    const Object* camera = _cameraObject.Get();
    const Transform* cameraTransform = camera ? &camera->GetTransform() : nullptr;
    const Vec3 cameraForward = cameraTransform ? cameraTransform->Forward() : _vectorForward;
    const Vec3 cameraRight = cameraTransform ? cameraTransform->Right() : _vectorRight;
    const Vec3 b = NormalizedOrZero(_aimInput.z * cameraForward + _aimInput.x * cameraRight);
    const Vec3 facing{a.x, 0, b.z};
    // Too short a vector gives no direction to look along, so the current rotation is kept.
    if (glm::length(facing) < 1e-6f)
        return;
    transform.SetRotation(math::LookRotation(facing));
}

}  // namespace hh
