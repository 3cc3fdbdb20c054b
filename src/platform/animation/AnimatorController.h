#pragma once

#include <span>
#include <string_view>

#include "platform/animation/AnimatorParameters.h"
#include "platform/animation/Rig.h"
#include "platform/core/FieldTraitsFwd.h"

namespace hh {

// A moment of a state's cycle (0 to 1) at which the animator tells its object, e.g. the
// instant a zombie's blow lands.
struct AnimationEventDesc {
    float _at = 0;
    std::string_view _name;
};

struct AnimatorStateDesc {
    std::string_view _name;
    float _length = 1;     // seconds of one cycle at rate 1
    bool _loop = true;     // a one-shot holds its last pose once it is over
    float _fadeIn = 0.2f;  // seconds of cross-fade from the state before
    std::span<const AnimationEventDesc> _events = {};
};

// Where a layer stands, as its controller sees it when choosing the next state.
struct AnimatorLayerStatus {
    int _state = 0;
    bool _finished = false;  // a one-shot has played to its end
};

// The states of a kind of character and the rules that pick them from the parameters: the
// game's equivalent of an authored state machine, written as code because its clips are code
// too. Layer 0 poses the whole body; layer 1, where there is one, takes over the upper body.
// Reactions are short additive motions that a trigger starts on top of both.
class AnimatorController {
public:
    virtual ~AnimatorController() = default;

    // The registered controller of that name (see AnimatorControllerRegistry); null if none.
    static const AnimatorController* Find(std::string_view name);

    virtual std::string_view Name() const = 0;
    virtual std::span<const AnimatorParamDecl> Parameters() const = 0;
    virtual int LayerCount() const = 0;
    virtual std::span<const AnimatorStateDesc> States(int layer) const = 0;
    // The state the layer should be in now; the triggers it reacts to are consumed here.
    virtual int ChooseState(int layer, const AnimatorLayerStatus& now,
                            AnimatorParameters& params) const = 0;
    // How fast the state's cycle runs (a gait whose cadence follows the speed).
    virtual float StateRate(int layer, int state, const AnimatorParameters& params) const {
        return 1;
    }
    // Writes the state's pose at `phase` of its cycle over `pose` (the rest pose on layer 0, the
    // layer below on layer 1).
    virtual void EvaluateState(int layer, int state, float phase, const AnimatorParameters& params,
                               Pose& pose) const = 0;

    virtual int ReactionCount() const { return 0; }
    virtual float ReactionLength(int reaction) const { return 1; }
    // Whether the reaction starts (again) now; consumes its trigger.
    virtual bool ReactionStarts(int reaction, AnimatorParameters& params) const { return false; }
    virtual void EvaluateReaction(int reaction, float phase, Pose& add) const {}
};

// In files a controller is named by the name it was registered under: "_controller": "Name".
template <>
struct FieldTraits<const AnimatorController*> {
    static void Read(const nlohmann::json& j, const AnimatorController*& v, FieldReadContext&);
    static void Copy(const AnimatorController* const& s, const AnimatorController*& d,
                     const FieldCopyContext&) {
        d = s;
    }
};

}  // namespace hh
