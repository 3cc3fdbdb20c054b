#pragma once

#include "platform/animation/Animation.h"

namespace hh {

// A bystander rests until "npcAction" turns positive, plays one action to its end and
// returns to rest by itself. Any positive value starts an action: values beyond the actions
// there are wrap round, so no pulse is lost.
class BystanderAnimatorController : public AnimatorController {
public:
    enum State { kRest, kWave, kLookAround, kStretch, kDance, kStateCount };

    std::string_view Name() const override { return "Bystander"; }
    std::span<const AnimatorParamDecl> Parameters() const override;
    int LayerCount() const override { return 1; }
    std::span<const AnimatorStateDesc> States(int layer) const override;
    int ChooseState(int layer, const AnimatorLayerStatus& now,
                    AnimatorParameters& params) const override;
    void EvaluateState(int layer, int state, float phase, const AnimatorParameters& params,
                       Pose& pose) const override;
};

}  // namespace hh
