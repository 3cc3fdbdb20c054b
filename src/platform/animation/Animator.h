#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorParameters.h"
#include "platform/animation/Rig.h"
#include "platform/core/Component.h"
#include "platform/core/FieldTraitsFwd.h"

namespace hh {

class PoseModifier;

// Poses a character rig every frame from its controller's states and its parameters. The
// pose is written in the late update, after the game's update hooks and routines have set
// the parameters for the frame; an aim solver and a recoil on the same character are applied
// on top of it straight after.
class Animator : public Component {
public:
    static void DeclareFields(FieldTable<Animator>& table);

    const AnimatorController* Controller() const { return _controller; }
    // Starts the new controller's entry states with its parameters at their defaults.
    void SetController(const AnimatorController* controller);

    // Parameters, by id or by name (a name is hashed, never copied). A setter returns false
    // when the controller has no parameter of that name and type.
    bool SetFloat(AnimatorParam p, float value);
    bool SetFloat(AnimatorParam p, float value, float dampTime, float deltaTime);
    bool SetInteger(AnimatorParam p, int value);
    bool SetBool(AnimatorParam p, bool value);
    bool SetTrigger(AnimatorParam p);
    bool ResetTrigger(AnimatorParam p);
    float GetFloat(AnimatorParam p) const;
    int GetInteger(AnimatorParam p) const;
    bool GetBool(AnimatorParam p) const;
    bool IsTriggerSet(AnimatorParam p) const;
    bool SetFloat(std::string_view name, float value) {
        return Checked(SetFloat(AnimatorParam(name), value), name);
    }
    bool SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
        return Checked(SetFloat(AnimatorParam(name), value, dampTime, deltaTime), name);
    }
    bool SetInteger(std::string_view name, int value) {
        return Checked(SetInteger(AnimatorParam(name), value), name);
    }
    bool SetBool(std::string_view name, bool value) {
        return Checked(SetBool(AnimatorParam(name), value), name);
    }
    bool SetTrigger(std::string_view name) {
        return Checked(SetTrigger(AnimatorParam(name)), name);
    }
    bool ResetTrigger(std::string_view name) {
        return Checked(ResetTrigger(AnimatorParam(name)), name);
    }
    float GetFloat(std::string_view name) const { return GetFloat(AnimatorParam(name)); }
    int GetInteger(std::string_view name) const { return GetInteger(AnimatorParam(name)); }
    bool GetBool(std::string_view name) const { return GetBool(AnimatorParam(name)); }

    // Playback speed: every clock of the animator (states, fades, reactions, events) runs at it.
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed > 0 ? speed : 0; }

    // Where a layer stands (0 the whole body, 1 the upper body); a layer the controller does
    // not have reads as state 0, never in transition.
    std::string_view CurrentStateName(int layer = 0) const;
    bool IsInTransition(int layer = 0) const {
        return HasLayer(layer) && _layers[layer]._fadeDuration > 0;
    }

    // Besides the listeners on this object, events go to this callback.
    void SetEventCallback(std::function<void(std::string_view)> callback) {
        _eventCallback = std::move(callback);
    }

    // Finds the bones again (after the rig under this object was rebuilt).
    bool Rebind();
    const RigBinding& Rig() const { return _rig; }

    // One frame of `deltaTime` seconds: states, events, the pose, then the modifiers. The late
    // update calls it with the frame time.
    void Advance(float deltaTime);

    void AddModifier(PoseModifier* modifier);

    // Scene fields.
    const AnimatorController* _controller = nullptr;
    float _speed = 1;

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    static constexpr int kMaxLayers = 2;
    static constexpr int kMaxReactions = 2;
    static constexpr int kMaxModifiers = 4;

    struct Layer {
        int _state = 0;
        float _time = 0;
        bool _finished = false;
        // The fade into the current state comes from a state still playing, or from a still
        // of the pose shown when a new fade cut into an unfinished one.
        int _previous = -1;
        float _previousTime = 0;
        float _fade = 0;
        float _fadeDuration = 0;
        Pose _still;
        Pose _shown;
    };

    bool HasLayer(int layer) const {
        return _controller && layer >= 0 && layer < kMaxLayers && layer < _controller->LayerCount();
    }
    void EnsureDeclared() const;
    // A name the controller does not have (or not of that type) is a slip in the calling code:
    // it is logged once per name, so a typo is found without flooding the log every frame.
    bool Checked(bool ok, std::string_view name);
    void ResetStates();
    bool UpdateLayer(int index, float step);
    void EvaluateLayer(int index, Pose& pose);
    bool FireEvent(std::string_view name);

    mutable AnimatorParameters _params;
    mutable const AnimatorController* _declaredFor = nullptr;
    std::array<Layer, kMaxLayers> _layers{};
    std::array<float, kMaxReactions> _reactionTime{};
    std::array<Handle<PoseModifier>, kMaxModifiers> _modifiers{};
    RigBinding _rig;
    bool _bindTried = false;
    bool _hasShown = false;
    std::array<uint32_t, 4> _warned{};
    std::function<void(std::string_view)> _eventCallback;
};

}  // namespace hh
