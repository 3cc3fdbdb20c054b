/*
 * Shows two timed HUD signals, a damage glow and a no-ammo text, by counting down the seconds each
 * has left. FlashDamage and ShowNoAmmo load a countdown and switch their element on; Update runs
 * both down, derives the alpha from what remains and switches the element off at zero. Start hides
 * both elements and records this component in per-engine storage, so Instance gives null until
 * Start has run.
 */
#include "presentation/HudFeedbackScript.h"

#include <algorithm>

#include "localization/LocalizationManager.h"
#include "platform/core/ComponentType.h"

namespace hh {

namespace {
struct SceneFeedback {
    HudFeedbackScript* _hud = nullptr;
};
constexpr const char* kNoAmmoKey = "NoAmmo";
}  // namespace

HudFeedbackScript* HudFeedbackScript::Instance(Engine& engine) {
    return EngineLocal<SceneFeedback>(engine)._hud;
}

void HudFeedbackScript::DeclareFields(FieldTable<HudFeedbackScript>& table) {
    table.Field("_flashSeconds", &HudFeedbackScript::_flashSeconds)
        .Field("_flashWeakest", &HudFeedbackScript::_flashWeakest)
        .Field("_flashStrongest", &HudFeedbackScript::_flashStrongest)
        .Field("_fullFlashShare", &HudFeedbackScript::_fullFlashShare)
        .Field("_messageSeconds", &HudFeedbackScript::_messageSeconds)
        .Field("_messageFadeSeconds", &HudFeedbackScript::_messageFadeSeconds)
        .Refs(&HudFeedbackScript::_flash, &HudFeedbackScript::_noAmmo);
}

void HudFeedbackScript::Start() {
    EngineLocal<SceneFeedback>(GetEngine())._hud = this;
    if (Image* flash = _flash.Get())
        flash->GetObject().SetActive(false);
    if (Text* text = _noAmmo.Get()) {
        // The words are set once: showing them later only changes the alpha.
        text->SetText(LocalizationManager::Localize(kNoAmmoKey));
        text->GetObject().SetActive(false);
    }
}

void HudFeedbackScript::OnDestroy() {
    HudFeedbackScript*& hud = EngineLocal<SceneFeedback>(GetEngine())._hud;
    // Clears the entry only if it still points here: another HUD whose Start ran later has
    // overwritten it and must stay reachable.
    if (hud == this)
        hud = nullptr;
}

void HudFeedbackScript::FlashDamage(float share) {
    Image* image = _flash.Get();
    // The duration is a divisor below and in Update, so zero or less shows no flash at all.
    if (!image || _flashSeconds <= 0)
        return;
    // With the default fields a share of 0.15 gives strength 0.5 and a peak of 0.35 + 0.35 * 0.5 =
    // 0.525; shares above 0.3 clamp to 1.
    const float strength =
        _fullFlashShare > 0 ? std::clamp(share / _fullFlashShare, 0.0f, 1.0f) : 1.0f;
    // A second blow while the glow still shows never makes it weaker.
    _flashPeak = std::max(_flashPeak * (_flashLeft / _flashSeconds),
                          _flashWeakest + (_flashStrongest - _flashWeakest) * strength);
    _flashLeft = _flashSeconds;
    image->SetAlpha(_flashPeak);
    image->GetObject().SetActive(true);
}

void HudFeedbackScript::ShowNoAmmo() {
    Text* text = _noAmmo.Get();
    if (!text)
        return;
    _messageLeft = _messageSeconds;
    text->SetAlpha(1);
    text->GetObject().SetActive(true);
}

float HudFeedbackScript::FlashAlpha() const {
    const Image* image = _flash.Get();
    return image && image->GetObject().ActiveSelf() ? image->Alpha() : 0.0f;
}

bool HudFeedbackScript::NoAmmoShown() const {
    const Text* text = _noAmmo.Get();
    return text && text->GetObject().ActiveSelf() && text->Alpha() > 0;
}

void HudFeedbackScript::Update() {
    // Real time: a signal that came just before the game froze still plays out.
    const float dt = GetEngine().GetTime().UnscaledDeltaTime();
    if (_flashLeft > 0) {
        _flashLeft = std::max(0.0f, _flashLeft - dt);
        if (Image* image = _flash.Get()) {
            // Squaring t makes the glow drop fast and then trail off: half-way through, a peak of
            // 0.7 shows at 0.175.
            const float t = _flashLeft / _flashSeconds;
            image->SetAlpha(_flashPeak * t * t);
            if (_flashLeft <= 0)
                image->GetObject().SetActive(false);
        }
        if (_flashLeft <= 0)
            _flashPeak = 0;
    }
    if (_messageLeft > 0) {
        _messageLeft = std::max(0.0f, _messageLeft - dt);
        if (Text* text = _noAmmo.Get()) {
            // The quotient stays above 1 until the fade begins, and the min below holds the text
            // opaque. With 1.6 and 0.5 seconds it is solid for 1.1 seconds, then at half alpha
            // with 0.25 left.
            const float fade = _messageFadeSeconds > 0 ? _messageLeft / _messageFadeSeconds : 0;
            text->SetAlpha(std::min(1.0f, fade));
            if (_messageLeft <= 0)
                text->GetObject().SetActive(false);
        }
    }
}

}  // namespace hh
