#pragma once

#include "platform/animation/Animation.h"

namespace hh {

// A zombie: it climbs out of the ground on every activation, then stands, shambles (a walk,
// or a run for odd "ZombieID"s) or attacks by "IsMoving" and "IsAttacking"; each attack cycle
// sends the event "Attack" when the blow lands, and "GetDamage" makes it flinch.
class ZombieAnimatorController : public AnimatorController {
public:
    enum State { kClimbOut, kIdle, kWalk, kRun, kAttack };
    static constexpr std::string_view kBlowEvent = "Attack";

    std::string_view Name() const override { return "Zombie"; }
    std::span<const AnimatorParamDecl> Parameters() const override;
    int LayerCount() const override { return 1; }
    std::span<const AnimatorStateDesc> States(int layer) const override;
    int ChooseState(int layer, const AnimatorLayerStatus& now,
                    AnimatorParameters& params) const override;
    void EvaluateState(int layer, int state, float phase, const AnimatorParameters& params,
                       Pose& pose) const override;
    int ReactionCount() const override { return 1; }
    float ReactionLength(int reaction) const override { return 0.35f; }
    bool ReactionStarts(int reaction, AnimatorParameters& params) const override;
    void EvaluateReaction(int reaction, float phase, Pose& add) const override;
};

}  // namespace hh
