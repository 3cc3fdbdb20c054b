#pragma once

#include "platform/animation/Animation.h"

namespace hh {

// The player on foot: walking and strafing blended by "Horizontal" and "Vertical", a sprint,
// an upper body that holds, aims or swings the weapon "WeaponID" names, and a quick
// weapon-change motion on "ChangeWeapon".
class PlayerAnimatorController : public AnimatorController {
public:
    enum LowerState { kMove, kSprint };
    enum UpperState { kFree, kHold, kAimPistol, kAimRifle, kAimLauncher, kMelee };

    std::string_view Name() const override { return "Player"; }
    std::span<const AnimatorParamDecl> Parameters() const override;
    int LayerCount() const override { return 2; }
    std::span<const AnimatorStateDesc> States(int layer) const override;
    int ChooseState(int layer, const AnimatorLayerStatus& now,
                    AnimatorParameters& params) const override;
    float StateRate(int layer, int state, const AnimatorParameters& params) const override;
    void EvaluateState(int layer, int state, float phase, const AnimatorParameters& params,
                       Pose& pose) const override;
    int ReactionCount() const override { return 1; }
    float ReactionLength(int reaction) const override { return 0.45f; }
    bool ReactionStarts(int reaction, AnimatorParameters& params) const override;
    void EvaluateReaction(int reaction, float phase, Pose& add) const override;
};

}  // namespace hh
