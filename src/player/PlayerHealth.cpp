// The player's health: healing from a health bonus.
#include <algorithm>

#include "platform/render/Render.h"
#include "player/PlayerControllerScript.h"
#include "presentation/CanvasControllerScript.h"

namespace hh {

namespace {
constexpr size_t kHealClip = 2;
const Vec3 kHealEffectOffset{0, 2, 0};
}  // namespace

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
    if (CanvasControllerScript* canvas = CanvasControllerScript::Instance)
        canvas->SetHealthValue(_maxHealth > 0 ? _health / _maxHealth : 0.0f);
}

}  // namespace hh
