// The player's health: zombie blows and healing from a health bonus.
#include <algorithm>

#include "platform/render/Render.h"
#include "player/PlayerControllerScript.h"
#include "presentation/CanvasControllerScript.h"

namespace hh {

namespace {
constexpr size_t kHealClip = 2;
const Vec3 kHealEffectOffset{0, 2, 0};
constexpr float kShakeTime = 0.2f;
constexpr float kBloodHeight = 2;

void ShowHealth(float health, float maxHealth) {
    if (CanvasControllerScript* canvas = CanvasControllerScript::Instance)
        canvas->SetHealthValue(maxHealth > 0 ? health / maxHealth : 0.0f);
}
}  // namespace

void PlayerControllerScript::TakeDamage(float damage) {
    if (_health <= 0 || _isImmortal)
        return;
    if (!_isInVehicle) {
        Object* root = GetObject().Parent();
        if (Object* blood = root ? root->Find("BloodHit") : nullptr) {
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
    _health -= damage;
    if (_health <= 0)
        _health = 0;
    ShowHealth(_health, _maxHealth);
}

void PlayerControllerScript::TakeBuff(float healthPoints) {
    if (_health <= 0)
        return;
    if (SoundSource* audio = _audioSource.Get(); audio && kHealClip < _clips.size())
        audio->PlayOneShot(_clips[kHealClip]);
    if (Object* heal = GetObject().Find("Heal Effect")) {
        heal->GetTransform().SetPosition(GetTransform().Position() + kHealEffectOffset);
        if (ParticleEffect* effect = heal->GetComponent<ParticleEffect>())
            effect->Play();
    }
    _health = std::min(_health + healthPoints, _maxHealth);
    ShowHealth(_health, _maxHealth);
}

}  // namespace hh
