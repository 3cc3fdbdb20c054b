/*
 * Advances a controller's states by one frame, sends their clip events and writes the resulting
 * pose to the rig. Advance first moves the clocks of the layers through UpdateLayer and poses
 * nothing until they are done, since an event listener may disable the animator or swap its
 * controller midway. Layer 0's pose is then the base for layer 1, reactions are added on top, and
 * the modifiers run after the rig has been written. Parameters are declared on demand by
 * EnsureDeclared, because _controller is a public field that can change without SetController.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationEventListener.h"
#include "platform/animation/PoseModifier.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace hh {

namespace {
float Smooth(float t) {
    t = math::Clamp01(t);
    return t * t * (3 - 2 * t);
}
}  // namespace

void Animator::DeclareFields(FieldTable<Animator>& table) {
    table.Field("_controller", &Animator::_controller).Field("_speed", &Animator::_speed);
}

// Passing the controller already declared restarts its states and drops its triggers but keeps the
// other parameter values, because EnsureDeclared returns early.
void Animator::SetController(const AnimatorController* controller) {
    _controller = controller;
    EnsureDeclared();
    ResetStates();
}

// Compares pointers, so a repeated call costs almost nothing. It is const, working on mutable
// members, so that the getters can declare the table too.
void Animator::EnsureDeclared() const {
    if (_declaredFor == _controller)
        return;
    _declaredFor = _controller;
    if (_controller)
        _params.Declare(_controller->Parameters());
    else
        _params.Declare({});
}

bool Animator::SetFloat(AnimatorParam p, float value) {
    EnsureDeclared();
    return _params.SetFloat(p, value);
}
bool Animator::SetFloat(AnimatorParam p, float value, float dampTime, float deltaTime) {
    EnsureDeclared();
    return _params.SetFloat(p, value, dampTime, deltaTime);
}
bool Animator::SetInteger(AnimatorParam p, int value) {
    EnsureDeclared();
    return _params.SetInteger(p, value);
}
bool Animator::SetBool(AnimatorParam p, bool value) {
    EnsureDeclared();
    return _params.SetBool(p, value);
}
bool Animator::SetTrigger(AnimatorParam p) {
    EnsureDeclared();
    return _params.SetTrigger(p);
}
bool Animator::ResetTrigger(AnimatorParam p) {
    EnsureDeclared();
    return _params.ResetTrigger(p);
}
float Animator::GetFloat(AnimatorParam p) const {
    EnsureDeclared();
    return _params.GetFloat(p);
}
int Animator::GetInteger(AnimatorParam p) const {
    EnsureDeclared();
    return _params.GetInteger(p);
}
bool Animator::GetBool(AnimatorParam p) const {
    EnsureDeclared();
    return _params.GetBool(p);
}
bool Animator::IsTriggerSet(AnimatorParam p) const {
    EnsureDeclared();
    return _params.IsTriggerSet(p);
}

// _warned remembers up to four distinct names for the animator's lifetime; once the slots are
// full, further names return false without a log line.
bool Animator::Checked(bool ok, std::string_view name) {
    if (ok)
        return true;
    const uint32_t id = AnimatorParam(name)._id;
    for (uint32_t& w : _warned) {
        if (w == id)
            return false;
        // Slots fill from the front, so the first zero means this name has not been logged yet.
        if (w == 0) {
            w = id;
            Log::Warning("animator on '" + GetObject().Path() + "' (" +
                         std::string(_controller ? _controller->Name() : "no controller") +
                         "): parameter '" + std::string(name) +
                         "' not set: no parameter of that name and type, or not a finite value");
            return false;
        }
    }
    return false;
}

std::string_view Animator::CurrentStateName(int layer) const {
    if (!HasLayer(layer))
        return {};
    return _controller->States(layer)[_layers[layer]._state]._name;
}

// The attempt is recorded even if binding fails, so Advance does not search the hierarchy again
// every frame.
bool Animator::Rebind() {
    _bindTried = true;
    return _rig.Bind(GetObject());
}

// A modifier can arrive both from its own Attach and from Awake, hence the duplicate check. With
// no empty slot left the new one is not stored.
void Animator::AddModifier(PoseModifier* modifier) {
    for (const auto& m : _modifiers)
        if (m.Get() == modifier)
            return;
    for (auto& m : _modifiers) {
        if (!m) {
            m = modifier;
            break;
        }
    }
    // Aiming first, then the recoil kick on top of the aimed pose.
    std::stable_sort(_modifiers.begin(), _modifiers.end(), [](const auto& a, const auto& b) {
        // Empty slots sort behind the real modifiers, whose orders are expected to stay below 1 <<
        // 20; equal orders keep their sequence.
        const int oa = a ? a->Order() : 1 << 20;
        const int ob = b ? b->Order() : 1 << 20;
        return oa < ob;
    });
}

void Animator::Awake() {
    SetSpeed(_speed);  // a file may say anything; a negative speed would run clips backwards
    EnsureDeclared();
    Rebind();
    // Modifiers on this very object may have woken first and found no animator yet.
    for (const auto& c : GetObject().Components())
        if (auto* m = dynamic_cast<PoseModifier*>(c.get()))
            AddModifier(m);
}

void Animator::OnEnable() {
    ResetStates();
}

void Animator::ResetStates() {
    // Every activation starts from the entry states (a pooled zombie climbs out again); the
    // parameters keep their values, but a trigger from an earlier life is dropped.
    for (Layer& l : _layers)
        l = Layer{};
    // -1 marks a reaction as idle. The array is created with zeros, which would read as reactions
    // already running.
    _reactionTime.fill(-1);
    _params.ResetAllTriggers();
    _hasShown = false;
}

void Animator::LateUpdate() {
    Advance(GetEngine().GetTime().DeltaTime());
}

// Returns false when the caller must abandon the frame, because the states and events it is
// walking may no longer be the current ones.
bool Animator::FireEvent(std::string_view name) {
    const AnimatorController* controller = _controller;
    if (_eventCallback)
        _eventCallback(name);
    Object& object = GetObject();
    // Indexes and reads the size again at each step, since a listener may add or remove components
    // while it runs.
    for (size_t i = 0; i < object.Components().size(); ++i)
        if (auto* listener = dynamic_cast<AnimationEventListener*>(object.Components()[i].get()))
            listener->OnAnimationEvent(name);
    // A listener may have switched this animator off or changed its controller.
    return IsActiveAndEnabled() && _controller == controller;
}

// Moves one layer's clocks and picks its state without posing anything. False means an event ended
// the frame.
bool Animator::UpdateLayer(int index, float step) {
    Layer& l = _layers[index];
    const auto states = _controller->States(index);
    const int count = int(states.size());
    if (count == 0)
        return true;
    // A controller assigned straight to the field may have fewer states than the one this index
    // came from.
    l._state = std::clamp(l._state, 0, count - 1);

    if (l._fadeDuration > 0) {
        l._fade += step;
        if (l._previous >= 0) {
            // The outgoing state keeps moving during the fade but sends no events; those come only
            // from the current state below.
            const AnimatorStateDesc& p = states[l._previous];
            const float t =
                l._previousTime + step * _controller->StateRate(index, l._previous, _params) /
                                      std::max(p._length, 1e-3f);
            l._previousTime = p._loop ? t - std::floor(t) : std::min(t, 1.0f);
        }
        if (l._fade >= l._fadeDuration) {
            l._fadeDuration = 0;
            l._previous = -1;
        }
    }

    // A one-shot that ends inside the frame hands the rest of the frame to the state after it,
    // so what follows a climb or an action keeps its timing.
    float remaining = step;
    // For example, a 2 s one-shot at phase 0.9 with 0.3 s to spend reaches 1.05 at rate 1. The
    // excess 0.05 is 0.1 s, which the second pass gives to the state chosen once _finished is set.
    // A second one-shot ending in the same frame loses its excess.
    for (int pass = 0; pass < 2; ++pass) {
        const AnimatorLayerStatus status{l._state, l._finished};
        const int next = std::clamp(_controller->ChooseState(index, status, _params), 0, count - 1);
        if (next != l._state) {
            // A fade has room for one source only. Cutting into a running fade therefore starts
            // from the last shown pose, as dropping one of the two blended states would make the
            // rig jump.
            if (l._fadeDuration > 0) {
                l._still = l._shown;
                l._previous = -1;
            } else {
                l._previous = l._state;
                l._previousTime = l._time;
            }
            l._fade = 0;
            // With nothing shown since the last reset there is no pose to fade from, so the state
            // starts at full weight.
            l._fadeDuration = _hasShown ? states[next]._fadeIn : 0;
            l._state = next;
            l._time = 0;
            l._finished = false;
        }

        const AnimatorStateDesc& desc = states[l._state];
        const float rate =
            _controller->StateRate(index, l._state, _params) / std::max(desc._length, 1e-3f);
        const float from = l._time;
        float to = from + remaining * rate;
        remaining = 0;
        if (!desc._loop && to >= 1) {
            // A one-shot that had already ended passes no time on, and the rate test keeps the
            // division away from zero.
            if (!l._finished && rate > 0)
                remaining = (to - 1) / rate;
            to = 1;
            l._finished = true;
        }
        l._time = desc._loop ? to - std::floor(to) : to;
        // Every pass over an event's moment counts, so a long frame over two cycles lands two
        // blows.
        for (const AnimationEventDesc& e : desc._events) {
            // Counts moments after `from` up to and including `to`, so one falling exactly on a
            // frame boundary fires once. An event at 0.4 with a looping clock going from 0.9 to
            // 2.5 gives 2 - 0 = 2 passes. This needs `to` before wrapping.
            const int passes = int(std::floor(to - e._at) - std::floor(from - e._at));
            for (int k = 0; k < passes; ++k)
                if (!FireEvent(e._name))
                    return false;
        }
        if (remaining <= 0)
            break;
    }
    return true;
}

// Both sides of a fade start from the incoming pose, so what a state leaves unwritten keeps the
// base underneath. The result is kept in _shown for a later fade that interrupts this one.
void Animator::EvaluateLayer(int index, Pose& pose) {
    Layer& l = _layers[index];
    Pose current = pose;
    _controller->EvaluateState(index, l._state, l._time, _params, current);
    if (l._fadeDuration > 0) {
        Pose from = pose;
        if (l._previous >= 0)
            _controller->EvaluateState(index, l._previous, l._previousTime, _params, from);
        else
            from = l._still;
        Pose::Blend(from, current, Smooth(l._fade / l._fadeDuration), pose);
    } else {
        pose = current;
    }
    l._shown = pose;
}

void Animator::Advance(float deltaTime) {
    EnsureDeclared();
    if (!_controller)
        return;
    if (!_bindTried)
        Rebind();
    // A negative frame time counts as zero, so clocks never run backwards.
    const float step = std::max(0.0f, deltaTime) * _speed;
    const int layers = std::min(_controller->LayerCount(), kMaxLayers);
    // Leaving here keeps the rig as it was and skips the modifiers for this frame.
    for (int i = 0; i < layers; ++i)
        if (!UpdateLayer(i, step))
            return;

    Pose pose;
    EvaluateLayer(0, pose);
    if (layers > 1) {
        Pose upper = pose;
        EvaluateLayer(1, upper);
        Pose::BlendUpperBody(upper, 1, pose);
    }
    const int reactions = std::min(_controller->ReactionCount(), kMaxReactions);
    for (int r = 0; r < reactions; ++r) {
        // A trigger during a running reaction restarts it from the beginning.
        if (_controller->ReactionStarts(r, _params))
            _reactionTime[r] = 0;
        if (_reactionTime[r] < 0)
            continue;
        const float length = std::max(_controller->ReactionLength(r), 1e-3f);
        _reactionTime[r] += step;
        Pose add;
        // The phase is capped at 1, so the last frame shows the reaction's end pose before it goes
        // idle.
        _controller->EvaluateReaction(r, std::min(_reactionTime[r] / length, 1.0f), add);
        Pose::AddOnTop(add, 1, pose);
        if (_reactionTime[r] >= length)
            _reactionTime[r] = -1;
    }
    _hasShown = true;
    _rig.Apply(pose);

    // Modifiers get the unscaled frame time; _speed affects only the animator's own clocks.
    for (const auto& m : _modifiers)
        if (PoseModifier* modifier = m.Get())
            modifier->ApplyAfterPose(deltaTime);
}

}  // namespace hh
