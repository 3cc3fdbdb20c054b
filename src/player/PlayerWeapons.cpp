// The player's weapons: taking one from a bonus, the melee weapon's hit volume, firing from
// the projectile pool at the weapon's rate, and falling back to the melee weapon.
#include "platform/physics/Physics.h"
#include "player/CameraShake.h"
#include "player/MissleScript.h"
#include "player/PlayerAnimatorParams.h"
#include "player/PlayerControllerScript.h"
#include "presentation/CanvasControllerScript.h"
#include "presentation/HudFeedbackScript.h"

namespace hh {

namespace {
using namespace player_anim;
constexpr int kMeleeSlot = kMeleeWeapon - 1;
constexpr size_t kChangeWeaponClip = 3;
constexpr float kBulletReach = 50;
constexpr float kPelletReach = 20;
constexpr int kPellets = 5;
constexpr float kFirstPelletOffset = -2;
// Where shots leave from when a firearm has no aim point: about shoulder height.
constexpr float kShoulderHeight = 1.3f;

Vec3 NormalizedOrZero(const Vec3& v) {
    const float length = glm::length(v);
    return length > 0 ? v / length : Vec3(0, 0, 0);
}

void SetAmmoGauge(Engine& engine, float value) {
    if (CanvasControllerScript* canvas = CanvasControllerScript::Instance(engine))
        canvas->SetAmmoValue(value);
}

// The first child not already on its way out: the model a slot holds.
Object* HeldModel(Object& slot) {
    for (size_t i = 0; i < slot.ChildCount(); ++i)
        if (!slot.Child(i)->IsDestroyed())
            return slot.Child(i);
    return nullptr;
}
}  // namespace

void PlayerControllerScript::ChangeWeapon(const WeaponChange& change) {
    const bool isAmmoEnded = change._isAmmoEnded;
    int weaponID = change._weaponID;
    Object* weapon = change._weapon;
    if (_health <= 0)
        return;
    SoundSource* source = _audioSource.Get();
    if (source && !source->IsPlaying() && _clips.size() > kChangeWeaponClip)
        source->PlayOneShot(_clips[kChangeWeaponClip]);
    if (isAmmoEnded) {
        weaponID = kMeleeWeapon;
        // Without a word the vanished gauge looks like a stuck game.
        if (HudFeedbackScript* hud = HudFeedbackScript::Instance(GetEngine()))
            hud->ShowNoAmmo();
    }
    ShowAmmoBars(weaponID != kMeleeWeapon);
    if (Animator* animator = _animationController.Get()) {
        animator->SetInteger(kWeaponId, weaponID);
        animator->SetTrigger(kChangeWeapon);
    }
    if (!isAmmoEnded) {
        _shotsTimeGap = change._shotGaps;
        _ammoCount = change._ammoCount;
        _maxAmmo = change._ammoCount;
        _weaponSound = change._weaponSound;
        const char* projectile = WeaponId() == kRocketLauncher ? "Rocket" : "Bullet";
        for (const Handle<Object>& slot : _missles) {
            Object* p = slot.Get() ? slot->Find(projectile) : nullptr;
            if (MissleScript* missle = p ? p->GetComponent<MissleScript>() : nullptr) {
                missle->_missleDamage = change._bulletsDamage;
                missle->_missleForce = change._bulletsForce;
            }
        }
    }

    World& world = GetWorld();
    Object* hand = _weaponHand.Get();
    const int slots = hand ? int(hand->ChildCount()) : 0;
    for (int i = 0; i < slots; ++i) {
        Object* slot = hand->Child(size_t(i));
        // The melee weapon stays in its slot for good: it is what the player falls back to.
        if (i != kMeleeSlot)
            if (Object* held = HeldModel(*slot))
                world.DestroyImmediate(held);
        slot->SetActive(i == weaponID - 1);
    }
    if (!isAmmoEnded && weapon) {
        if (weaponID >= 1 && weaponID <= slots) {
            weapon->SetParent(hand->Child(size_t(weaponID - 1)), false);
            weapon->GetTransform().SetLocalPosition(Vec3(0));
            weapon->GetTransform().SetLocalRotation(Quat(1, 0, 0, 0));
        } else {
            world.DestroyImmediate(weapon);  // no slot holds such a weapon
            weapon = nullptr;
        }
    }

    AimSolver* aimSolver = _aimSolver.Get();
    if (weaponID == kMeleeWeapon) {
        _maxAimAngle = 0;
        if (aimSolver)
            aimSolver->SetEnabled(false);
        _aimPoint = nullptr;
        // A weapon that comes out in mid-swing (the stick held since before it arrived) swings
        // at once: the hit volume follows the swing, not what the last weapon left behind.
        if (Collider* volume = MeleeHitVolume())
            volume->SetEnabled(_isMeleeAttackEnabled);
        return;
    }
    _maxAimAngle = _maxAngle;
    _aimPoint = weapon ? weapon->FindDescendant("Sightpin Target") : nullptr;
    if (aimSolver)
        aimSolver->SetAimedPart(_aimPoint.Get());
    // A firearm without a round would divide the gauge by zero and never fire: it is put
    // away at once and the melee weapon comes back.
    if (_maxAmmo <= 0) {
        SetAmmoGauge(GetEngine(), 0);
        ChangeWeapon({._isAmmoEnded = true});
        return;
    }
    SetAmmoGauge(GetEngine(), 1);
}

void PlayerControllerScript::ShowAmmoBars(bool show) {
    if (Object* bars = _ammoBars.Get())
        bars->SetActive(show);
}

Collider* PlayerControllerScript::MeleeHitVolume() const {
    const Object* hand = _weaponHand.Get();
    return hand ? hand->GetComponentInChildren<BoxCollider>() : nullptr;
}

void PlayerControllerScript::EnableMeleeAttack() {
    if (_health <= 0 || WeaponId() != kMeleeWeapon)
        return;
    _isMeleeAttackEnabled = true;
    if (Collider* volume = MeleeHitVolume())
        volume->SetEnabled(true);
}

void PlayerControllerScript::DisableMeleeAttack() {
    if (WeaponId() != kMeleeWeapon)
        return;
    _isMeleeAttackEnabled = false;
    if (Collider* volume = MeleeHitVolume())
        volume->SetEnabled(false);
}

void PlayerControllerScript::Shooting() {
    if (_currentShotsTimeGap > 0) {
        _currentShotsTimeGap -= GetEngine().GetTime().FixedDeltaTime();
        return;
    }
    _currentShotsTimeGap = _shotsTimeGap;
    TweenService& tweens = GetEngine().Tweens();
    if (Object* camera = _cameraObject.Get()) {
        tweens.Kill(*camera);
        ShakeCamera(*camera, _cameraShakeStrenght);
    }
    if (!_missles.empty())
        if (Object* slot = _missles[size_t(_currentMissleID)].Get())
            tweens.Kill(slot->RegistryId());
    switch (WeaponId()) {
        case kShotgun:
            ShotWithShotgun();
            break;
        case kRocketLauncher:
            ShotWithRPG();
            break;
        default:
            ShotWithPistorOrRifle();
            break;
    }
    if (SoundSource* source = _audioSource.Get())
        source->PlayOneShot(_weaponSound);
    --_ammoCount;
    SetAmmoGauge(GetEngine(), _maxAmmo > 0 ? float(_ammoCount) / float(_maxAmmo) : 0.0f);
    if (_ammoCount <= 0)
        ChangeWeapon({._isAmmoEnded = true});
}

void PlayerControllerScript::ShotWithPistorOrRifle() {
    if (Recoil* recoil = _recoil.Get())
        recoil->Fire(TEST_MAGNITUED);
    PlayFlash(_muzzleFlash.Get());
    const Vec3 target = GetTransform().Position() + NormalizedOrZero(_aimInput) * kBulletReach;
    LaunchMissle(Projectile::Bullet, target);
}

void PlayerControllerScript::ShotWithRPG() {
    if (Recoil* recoil = _recoil.Get())
        recoil->Fire(TEST_MAGNITUED);
    PlayFlash(_rpgFire.Get());
    const Vec3 target = GetTransform().Position() + NormalizedOrZero(_aimInput) * kBulletReach;
    LaunchMissle(Projectile::Rocket, target);
}

void PlayerControllerScript::ShotWithShotgun() {
    if (Recoil* recoil = _recoil.Get())
        recoil->Fire(TEST_MAGNITUED);
    PlayFlash(_muzzleFlash.Get());
    const Vec3 ahead = GetTransform().Position() + NormalizedOrZero(_aimInput) * kPelletReach;
    // Each pellet takes the aim point's turn, so its right axis is the aim's right axis.
    const Vec3 right = AimRotation() * Vec3(1, 0, 0);
    float offset = kFirstPelletOffset;
    for (int k = 0; k < kPellets; ++k) {
        offset += float(k);  // a running sum: -2, -1, 1, 4, 8
        LaunchMissle(Projectile::Bullet, ahead + right * offset);
    }
}

Vec3 PlayerControllerScript::AimPosition() const {
    if (const Object* aim = _aimPoint.Get())
        return aim->GetTransform().Position();
    return GetTransform().Position() + _vectorUp * kShoulderHeight;
}

Quat PlayerControllerScript::AimRotation() const {
    if (const Object* aim = _aimPoint.Get())
        return aim->GetTransform().Rotation();
    return GetTransform().Rotation();
}

void PlayerControllerScript::PlayFlash(ParticleEffect* flash) {
    if (!flash)
        return;
    flash->GetTransform().SetPosition(AimPosition());
    flash->GetTransform().SetRotation(AimRotation());
    flash->Play();
}

void PlayerControllerScript::LaunchMissle(Projectile kind, const Vec3& target) {
    if (_missles.empty())
        return;
    const int index = _currentMissleID;
    _currentMissleID = index + 1 == int(_missles.size()) ? 0 : index + 1;
    Object* slot = _missles[size_t(index)].Get();
    Object* projectile = _missleProjectiles[size_t(index)][size_t(kind)].Get();
    if (!projectile)
        return;
    // Switching the whole slot off also clears any hit effect left from its last flight.
    slot->SetActive(false);
    for (size_t i = 0; i < slot->ChildCount(); ++i)
        slot->Child(i)->SetActive(false);
    projectile->GetTransform().SetPosition(AimPosition());
    projectile->GetTransform().SetRotation(AimRotation());
    slot->SetActive(true);
    projectile->SetActive(true);
    // Constant speed: an eased flight would start twice as fast and could pass through a
    // zombie between two physics steps.
    const Handle<PlayerControllerScript> self(this);
    GetEngine()
        .Tweens()
        .Move(*projectile, target, _missleSpeed)
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .SetId(slot->RegistryId())
        .OnComplete([self, index] {
            if (PlayerControllerScript* player = self.Get())
                player->DeactivateMissle(index);
        });
    ++_shotsFired;
}

void PlayerControllerScript::DeactivateMissle(int missleID) {
    if (missleID < 0 || missleID >= int(_missles.size()))
        return;
    if (Object* slot = _missles[size_t(missleID)].Get())
        slot->SetActive(false);
}

}  // namespace hh
