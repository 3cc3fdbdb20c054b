#pragma once

#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace hh {

// Short signals on the map HUD that tell the player what just happened to them: a red glow
// round the screen's edges when they are hurt, as strong as the blow, and a brief "No ammo"
// when a firearm runs dry. It sits on the canvas beside the gauges; the player calls it.
class HudFeedbackScript : public Component {
public:
    // The one of `engine`'s map scene, or null.
    static HudFeedbackScript* Instance(Engine& engine);

    float _flashSeconds = 0.4f;
    // The glow's alpha for the lightest blow and for one that takes the whole health bar.
    float _flashWeakest = 0.35f;
    float _flashStrongest = 0.7f;
    // A blow taking this share of the health bar, or more, flashes at full strength.
    float _fullFlashShare = 0.3f;
    float _messageSeconds = 1.6f;
    float _messageFadeSeconds = 0.5f;

    static void DeclareFields(FieldTable<HudFeedbackScript>& table);

    // `share`: the part of the health bar the blow took (0 .. 1).
    void FlashDamage(float share);
    void ShowNoAmmo();

    // What shows now, for the run report and the tests.
    float FlashAlpha() const;
    bool NoAmmoShown() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    SceneRef<Image> _flash{"Canvas/Damage Flash"};
    SceneRef<Text> _noAmmo{"Canvas/No Ammo Text"};
    float _flashPeak = 0;
    float _flashLeft = 0;
    float _messageLeft = 0;
};

}  // namespace hh
