/*
 * Stores an animator's parameters in a fixed table that Declare fills and that is searched
 * linearly by id. Values of every type share one float: setters go through Writable, which insists
 * on the declared type, while the getters convert whatever is stored. Triggers stay set until
 * ConsumeTrigger or a reset clears them.
 */
#include "platform/animation/AnimatorParameters.h"

#include <cassert>
#include <cmath>

namespace hh {

void AnimatorParameters::Declare(std::span<const AnimatorParamDecl> decls) {
    assert(decls.size() <= size_t(kCapacity));
    _count = 0;
    for (const AnimatorParamDecl& d : decls) {
        // Without asserts, declarations beyond the capacity are dropped and setting them returns
        // false.
        if (_count == kCapacity)
            break;
        Entry& e = _entries[_count++];
        e._id = d._param._id;
        e._type = d._type;
        // A trigger starts unset whatever default it was declared with.
        e._value = d._type == AnimatorParamType::Trigger ? 0 : d._default;
        // Two names with one hash would silently share a value; the tables are ours, so a
        // debug build stops on it.
        for (int i = 0; i + 1 < _count; ++i)
            assert(_entries[i]._id != e._id);
    }
}

int AnimatorParameters::Find(AnimatorParam p) const {
    for (int i = 0; i < _count; ++i)
        if (_entries[i]._id == p._id)
            return i;
    return -1;
}

bool AnimatorParameters::Has(AnimatorParam p, AnimatorParamType type) const {
    const int i = Find(p);
    return i >= 0 && _entries[i]._type == type;
}

AnimatorParameters::Entry* AnimatorParameters::Writable(AnimatorParam p, AnimatorParamType type) {
    const int i = Find(p);
    return i >= 0 && _entries[i]._type == type ? &_entries[i] : nullptr;
}

bool AnimatorParameters::SetFloat(AnimatorParam p, float value) {
    Entry* e = Writable(p, AnimatorParamType::Float);
    // A NaN or infinity is refused because it would spread into clip phases and, through damping,
    // stay in the value.
    if (!e || !std::isfinite(value))
        return false;
    e->_value = value;
    return true;
}

bool AnimatorParameters::SetFloat(AnimatorParam p, float target, float dampTime, float deltaTime) {
    Entry* e = Writable(p, AnimatorParamType::Float);
    if (!e || !std::isfinite(target))
        return false;
    if (dampTime <= 0) {
        e->_value = target;
        return true;
    }
    // Written as a negation so that a NaN frame time is also ignored.
    if (!(deltaTime > 0))
        return true;  // a paused frame moves nothing
    // From 0 towards 10 with both times at 0.1 s, the remaining gap is 10 * e^-1 = 3.68, so the
    // value becomes 6.32. It approaches the target without overshooting.
    e->_value = target + (e->_value - target) * std::exp(-deltaTime / dampTime);
    return true;
}

bool AnimatorParameters::SetInteger(AnimatorParam p, int value) {
    Entry* e = Writable(p, AnimatorParamType::Int);
    if (!e)
        return false;
    e->_value = float(value);
    return true;
}

bool AnimatorParameters::SetBool(AnimatorParam p, bool value) {
    Entry* e = Writable(p, AnimatorParamType::Bool);
    if (!e)
        return false;
    e->_value = value ? 1.0f : 0.0f;
    return true;
}

bool AnimatorParameters::SetTrigger(AnimatorParam p) {
    Entry* e = Writable(p, AnimatorParamType::Trigger);
    if (!e)
        return false;
    e->_value = 1;
    return true;
}

bool AnimatorParameters::ResetTrigger(AnimatorParam p) {
    Entry* e = Writable(p, AnimatorParamType::Trigger);
    if (!e)
        return false;
    e->_value = 0;
    return true;
}

float AnimatorParameters::GetFloat(AnimatorParam p) const {
    const int i = Find(p);
    return i >= 0 ? _entries[i]._value : 0.0f;
}

int AnimatorParameters::GetInteger(AnimatorParam p) const {
    const int i = Find(p);
    // Rounds to nearest, so a float parameter of 2.6 reads as 3.
    return i >= 0 ? int(std::lround(_entries[i]._value)) : 0;
}

bool AnimatorParameters::GetBool(AnimatorParam p) const {
    const int i = Find(p);
    return i >= 0 && _entries[i]._value != 0;
}

// Clears the trigger as it reports it, so only the first caller sees it; setting it twice before
// that still counts once.
bool AnimatorParameters::ConsumeTrigger(AnimatorParam p) {
    Entry* e = Writable(p, AnimatorParamType::Trigger);
    if (!e || e->_value == 0)
        return false;
    e->_value = 0;
    return true;
}

void AnimatorParameters::ResetAllTriggers() {
    for (int i = 0; i < _count; ++i)
        if (_entries[i]._type == AnimatorParamType::Trigger)
            _entries[i]._value = 0;
}

}  // namespace hh
