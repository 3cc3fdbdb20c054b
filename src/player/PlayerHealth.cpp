// The player's health: zombie blows and healing from a health bonus.
#include <algorithm>

#include "platform/render/Render.h"
#include "player/PlayerControllerScript.h"
#include "presentation/CanvasControllerScript.h"
#include "presentation/HudFeedbackScript.h"
#include "round/RoundEvents.h"

namespace hh {

namespace {
constexpr size_t kHealClip = 2;
constexpr size_t kReviveClip = 4;
const Vec3 kReviveEffectOffset{0, 0.25f, 0};
constexpr float kImmortalSeconds = 2;
const Vec3 kHealEffectOffset{0, 2, 0};
constexpr float kShakeTime = 0.2f;
constexpr float kBloodHeight = 2;

// With no maximum the gauge reads empty instead of dividing by zero; 30 health of 120 fills it to
// 0.25.
void ShowHealth(Engine& engine, float health, float maxHealth) {
    if (CanvasControllerScript* canvas = CanvasControllerScript::Instance(engine))
        canvas->SetHealthValue(maxHealth > 0 ? health / maxHealth : 0.0f);
}
}  // namespace

// Ignored when the player is already dead, so Death cannot run twice for one life, and while the
// immortality that Revive starts is still on.
void PlayerControllerScript::TakeDamage(float damage) {
    if (_health <= 0 || _isImmortal)
        return;
    if (!_isInVehicle) {
        if (Object* blood = _bloodHit.Get()) {
            blood->GetTransform().SetPosition(GetTransform().Position() + Vec3(0, kBloodHeight, 0));
            if (ParticleEffect* effect = blood->GetComponent<ParticleEffect>())
                effect->Play();
            if (SoundSource* sound = blood->GetComponent<SoundSource>())
                sound->Play();
        }
    }
    if (Object* camera = _cameraObject.Get())
        GetEngine().Tweens().ShakePosition(*camera, kShakeTime, Vec3(_cameraShakeStrenght), 10, 90,
                                           false, true);
    // The flash scales with the share of full health lost: a blow of 20 against a maximum of 80
    // passes 0.25.
    if (HudFeedbackScript* hud = HudFeedbackScript::Instance(GetEngine()))
        hud->FlashDamage(_maxHealth > 0 ? damage / _maxHealth : 1.0f);
    _health -= damage;
    if (_health <= 0) {
        // Clamped before Death: 25 damage at 10 health gives -15, stored as 0, and that is what
        // the gauge below receives.
        _health = 0;
        Death();
    }
    ShowHealth(GetEngine(), _health, _maxHealth);
}

void PlayerControllerScript::Death() {
    ++_deaths;
    // Must come before the steps below: leaving the vehicle makes the body non-kinematic again and
    // switches the ragdoll and colliders back on, which would undo the dead state if it ran after
    // them.
    if (_isInVehicle)
        LeaveVehicle();  // the body falls beside the vehicle, not inside it
    if (PhysicsBody* rb = _rb.Get())
        rb->SetKinematic(true);
    DisableMeleeAttack();
    if (RagdollController* ragdoll = Ragdoll())
        ragdoll->SetState(RagdollState::Dead);
    SetOwnCollidersEnabled(false);
    if (RoundEvents* round = RoundEvents::Of(GetEngine()))
        round->EndGame();
}

void PlayerControllerScript::Revive() {
    ++_revives;
    if (SoundSource* audio = _audioSource.Get(); audio && kReviveClip < _clips.size())
        audio->PlayOneShot(_clips[kReviveClip]);
    PlayEffect(_reviveEffect.Get(), kReviveEffectOffset);
    // Everything that refuses a dead player tests for health at or below zero, so refilling it is
    // what lets damage, healing and weapon changes work again.
    _health = _maxHealth;
    ShowHealth(GetEngine(), 1, 1);
    if (PhysicsBody* rb = _rb.Get())
        rb->SetKinematic(false);
    if (RagdollController* ragdoll = Ragdoll()) {
        ragdoll->SetState(RagdollState::Alive);
        ragdoll->SetMode(RagdollMode::Disabled);
    }
    SetOwnCollidersEnabled(true);
    // An earlier wait still running would clear the immortal flag partway through the new one, so
    // it is stopped first.
    StopRoutine(_reviveRoutine);
    _reviveRoutine = StartRoutine(WaitForRevive());
}

// Holds the flag that TakeDamage tests for kImmortalSeconds, then drops it.
Routine PlayerControllerScript::WaitForRevive() {
    _isImmortal = true;
    co_await WaitForSeconds{kImmortalSeconds};
    _isImmortal = false;
}

void PlayerControllerScript::PlayEffect(ParticleEffect* effect, const Vec3& offset) {
    if (!effect)
        return;
    effect->GetTransform().SetPosition(GetTransform().Position() + offset);
    effect->Play();
}

// Searches from the parent, so the ragdoll may sit beside this object as well as below it; without
// a parent the result is null.
RagdollController* PlayerControllerScript::Ragdoll() const {
    const Object* root = GetObject().Parent();
    return root ? root->GetComponentInChildren<RagdollController>(true) : nullptr;
}

// Touches only colliders on this object itself; those on child objects keep their state.
void PlayerControllerScript::SetOwnCollidersEnabled(bool enabled) {
    for (const auto& c : GetObject().Components())
        if (auto* collider = dynamic_cast<Collider*>(c.get()))
            collider->SetEnabled(enabled);
}

// Cannot bring back a dead player; that is left to Revive. Healing stops at the maximum: 90 plus
// 25 with a maximum of 100 gives 100.
void PlayerControllerScript::TakeBuff(float healthPoints) {
    if (_health <= 0)
        return;
    if (SoundSource* audio = _audioSource.Get(); audio && kHealClip < _clips.size())
        audio->PlayOneShot(_clips[kHealClip]);
    PlayEffect(_healEffect.Get(), kHealEffectOffset);
    _health = std::min(_health + healthPoints, _maxHealth);
    ShowHealth(GetEngine(), _health, _maxHealth);
}

}  // namespace hh
