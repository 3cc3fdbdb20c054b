#pragma once

#include "platform/animation/Animation.h"

namespace hh {

// A character that only runs, for scenes that show a rig in motion without anyone driving it.
class RunnerAnimatorController : public AnimatorController {
public:
    std::string_view Name() const override { return "Runner"; }
    std::span<const AnimatorParamDecl> Parameters() const override { return {}; }
    int LayerCount() const override { return 1; }
    std::span<const AnimatorStateDesc> States(int layer) const override;
    int ChooseState(int, const AnimatorLayerStatus&, AnimatorParameters&) const override {
        return 0;
    }
    void EvaluateState(int layer, int state, float phase, const AnimatorParameters& params,
                       Pose& pose) const override;
};

}  // namespace hh
