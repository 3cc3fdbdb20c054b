/*
 * Animates values over time: creation fills a slot with start, end and duration, and Advance, run
 * once a frame after Time::BeginFrame, steps the live slots and writes the eased value to the
 * target. Slots are reused, so a TweenRef holds an index and a generation, and a raised generation
 * makes old handles read as finished. Targets are kept as registry ids and resolved again before a
 * write, so a destroyed target is noticed instead of being written to. Setters and completion
 * callbacks may start or stop animations in the middle of a pass; generation checks and creation
 * serials keep the pass right when they do.
 */
#include "platform/core/TweenService.h"

#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace hh {

namespace {
// The cast checks nothing, so the functions below may only be paired with an id that resolves to
// an Object.
Object* AsObject(void* p) {
    return static_cast<Object*>(p);
}

void ApplyPosition(void* target, const float* v, const float*) {
    AsObject(target)->GetTransform().SetPosition({v[0], v[1], v[2]});
}
void ApplyLocalPosition(void* target, const float* v, const float*) {
    AsObject(target)->GetTransform().SetLocalPosition({v[0], v[1], v[2]});
}
// Reads the position anew on each write and replaces only y, so whatever else moves the object in
// x and z meanwhile is kept.
void ApplyHeight(void* target, const float* v, const float*) {
    Transform& t = AsObject(target)->GetTransform();
    Vec3 p = t.Position();
    p.y = v[0];
    t.SetPosition(p);
}
void ApplyScale(void* target, const float* v, const float*) {
    AsObject(target)->GetTransform().SetLocalScale({v[0], v[1], v[2]});
}
// aux: base rotation (w, x, y, z), axis (x, y, z). Turn: local axis, after the base.
void ApplyTurn(void* target, const float* v, const float* aux) {
    const Quat base(aux[0], aux[1], aux[2], aux[3]);
    AsObject(target)->GetTransform().SetLocalRotation(
        base * math::AngleAxis(v[0], {aux[4], aux[5], aux[6]}));
}
// Rotate: world axis, before the base (world rotation).
void ApplyRotate(void* target, const float* v, const float* aux) {
    const Quat base(aux[0], aux[1], aux[2], aux[3]);
    AsObject(target)->GetTransform().SetRotation(math::AngleAxis(v[0], {aux[4], aux[5], aux[6]}) *
                                                 base);
}
}  // namespace

// --- TweenRef ---------------------------------------------------------------------------

#define HH_TWEEN_SET(body)                                                   \
    if (auto* t = _service ? _service->Get(_index, _generation) : nullptr) { \
        body;                                                                \
    }                                                                        \
    return *this

// As with the other setters here, an empty or outdated handle changes nothing, and the handle is
// returned either way so that a chain can go on.
TweenRef& TweenRef::SetEase(Ease ease) {
    HH_TWEEN_SET(t->_ease = ease);
}
// The count is checked after a cycle has ended, so 0 plays one cycle just as 1 does, and any
// negative count is endless.
TweenRef& TweenRef::SetLoops(int count, LoopType type) {
    HH_TWEEN_SET(t->_loops = count; t->_loopType = type);
}
// Only recorded here: Begin does the sum at the first step past the delay, so a call after that
// has no effect. The same goes for SetSpeedBased.
TweenRef& TweenRef::SetRelative(bool relative) {
    HH_TWEEN_SET(t->_relative = relative);
}
TweenRef& TweenRef::SetSpeedBased(bool speedBased) {
    HH_TWEEN_SET(t->_speedBased = speedBased);
}
TweenRef& TweenRef::SetId(HandleRegistry::Id id) {
    HH_TWEEN_SET(t->_id = id);
}
// Step counts the delay down before anything else, so one set on an animation already under way
// holds it where it stands.
TweenRef& TweenRef::SetDelay(float seconds) {
    HH_TWEEN_SET(t->_delay = seconds);
}
TweenRef& TweenRef::SetIgnoreTimeScale(bool ignore) {
    HH_TWEEN_SET(t->_ignoreTimeScale = ignore);
}
TweenRef& TweenRef::OnComplete(std::function<void()> callback) {
    HH_TWEEN_SET(t->_onComplete = std::move(callback));
}
#undef HH_TWEEN_SET

bool TweenRef::IsActive() const {
    return _service && _service->Get(_index, _generation);
}

// --- TweenService -----------------------------------------------------------------------

TweenService::TweenService(const Time& time) : _time(time) {
    // Slots for the animations a busy scene runs at once, made up front, so a new peak in play
    // (a shake on top of the HUD's and the bonuses' loops) grows nothing. They are handed out
    // lowest first, as new slots would be.
    for (uint32_t i = 1; i <= kSlotsMadeAhead; ++i)
        _tweens.emplace_back();
    // Room for 256 entries, so Free can hand slots back without allocating until more than that
    // lie free.
    _free.reserve(2 * kSlotsMadeAhead);
    for (uint32_t i = kSlotsMadeAhead; i >= 1; --i)
        _free.push_back(i);
}
TweenService::~TweenService() = default;

// Slot 0 exists but is never handed out, which lets index 0 mean no animation. A slot that was
// freed, or freed and taken again, fails the generation test.
TweenService::Tween* TweenService::Get(uint32_t index, uint32_t generation) {
    if (index == 0 || index >= _tweens.size())
        return nullptr;
    Tween& t = _tweens[index];
    return t._alive && t._generation == generation ? &t : nullptr;
}

// A reused slot still holds the last animation's settings, so they are reset here. The generation
// must stay as Free left it, or old handles would match again; the two callbacks were already
// cleared by Free, and the values are left for the caller to fill.
uint32_t TweenService::Create(Kind kind, HandleRegistry::Id target,
                              HandleRegistry::Id targetObject) {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = uint32_t(_tweens.size());
        _tweens.emplace_back();
    }
    Tween& t = _tweens[index];
    t._alive = true;
    t._serial = _nextSerial++;
    t._started = false;
    t._kind = kind;
    t._target = target;
    t._targetObject = targetObject;
    t._id = {};
    t._count = 0;
    t._apply = nullptr;
    t._duration = t._elapsed = t._delay = 0;
    t._ease = Ease::OutQuad;
    t._loops = 1;
    t._loopsDone = 0;
    t._loopType = LoopType::Restart;
    t._relative = t._speedBased = false;
    // Read at creation, so changing the default later leaves existing animations as they are.
    t._ignoreTimeScale = _defaultIgnoreTimeScale;
    ++_active;
    return index;
}

TweenRef TweenService::Custom(HandleRegistry::Id target, HandleRegistry::Id targetObject, int count,
                              const float* from, const float* to, float duration, Apply apply,
                              const float* aux) {
    const uint32_t index = Create(Kind::Values, target, targetObject);
    Tween& t = _tweens[index];
    // Kept within the four floats a slot holds: 6 becomes 4 and 0 becomes 1, so both arrays need
    // at least one value.
    t._count = count < 1 ? 1 : (count > 4 ? 4 : count);
    for (int i = 0; i < t._count; ++i) {
        t._from[i] = from[i];
        t._to[i] = to[i];
    }
    // All eight are copied, so a caller that passes aux must supply eight floats even if its apply
    // function reads fewer.
    for (int i = 0; i < 8; ++i)
        t._aux[i] = aux ? aux[i] : 0.0f;
    t._apply = apply;
    t._duration = duration;
    return TweenRef(this, index, t._generation);
}

TweenRef TweenService::To(HandleRegistry::Id owner, float from, float to, float duration,
                          std::function<void(float)> setter) {
    const uint32_t index = Create(Kind::Setter, owner, owner);
    Tween& t = _tweens[index];
    t._count = 1;
    t._from[0] = from;
    t._to[0] = to;
    t._setter = std::move(setter);
    t._duration = duration;
    return TweenRef(this, index, t._generation);
}

// The start is taken now, not when a delay runs out, so an object moved during the delay jumps
// back to this point at the first write. The three floats of a Vec3 lie side by side, which is why
// the address of x serves as an array.
TweenRef TweenService::Move(Object& o, const Vec3& to, float duration) {
    const Vec3 from = o.GetTransform().Position();
    return Custom(o.RegistryId(), o.RegistryId(), 3, &from.x, &to.x, duration, ApplyPosition);
}

TweenRef TweenService::MoveLocal(Object& o, const Vec3& to, float duration) {
    const Vec3 from = o.GetTransform().LocalPosition();
    return Custom(o.RegistryId(), o.RegistryId(), 3, &from.x, &to.x, duration, ApplyLocalPosition);
}

TweenRef TweenService::MoveY(Object& o, float y, float duration) {
    const float from = o.GetTransform().Position().y;
    return Custom(o.RegistryId(), o.RegistryId(), 1, &from, &y, duration, ApplyHeight);
}

TweenRef TweenService::Scale(Object& o, const Vec3& to, float duration) {
    const Vec3 from = o.GetTransform().LocalScale();
    return Custom(o.RegistryId(), o.RegistryId(), 3, &from.x, &to.x, duration, ApplyScale);
}

// Animates the angle from 0 rather than blending two rotations, so 720 degrees really makes two
// full turns. The axis must not have zero length, since it is normalised.
TweenRef TweenService::Turn(Object& o, const Vec3& localAxis, float degrees, float duration) {
    const Quat base = o.GetTransform().LocalRotation();
    const Vec3 axis = glm::normalize(localAxis);
    const float aux[8] = {base.w, base.x, base.y, base.z, axis.x, axis.y, axis.z, 0};
    const float from = 0;
    return Custom(o.RegistryId(), o.RegistryId(), 1, &from, &degrees, duration, ApplyTurn, aux);
}

TweenRef TweenService::Rotate(Object& o, const Quat& to, float duration) {
    const Quat base = o.GetTransform().Rotation();
    // The world rotation that leads from base to the target: delta * base gives `to`, matching the
    // order in ApplyRotate.
    const Quat delta = glm::normalize(to * glm::inverse(base));
    float angle = glm::degrees(glm::angle(delta));
    Vec3 axis = glm::axis(delta);
    // A delta of 270 degrees becomes 90 about the opposite axis, which ends in the same rotation.
    if (angle > 180.0f) {  // the short way round
        angle = 360.0f - angle;
        axis = -axis;
    }
    // With next to no turn there is no meaningful axis; a fixed unit vector does, because the
    // angle is then close to zero.
    if (!std::isfinite(axis.x) || glm::dot(axis, axis) < 1e-8f)
        axis = Vec3(0, 1, 0);
    const float aux[8] = {base.w, base.x, base.y, base.z, axis.x, axis.y, axis.z, 0};
    const float from = 0;
    return Custom(o.RegistryId(), o.RegistryId(), 1, &from, &angle, duration, ApplyRotate, aux);
}

TweenRef TweenService::ShakePosition(Object& o, float duration, const Vec3& strength, int vibrato,
                                     float randomness, bool snapping, bool fadeOut) {
    const uint32_t index = Create(Kind::Shake, o.RegistryId(), o.RegistryId());
    Tween& t = _tweens[index];
    const Vec3 base = o.GetTransform().LocalPosition();
    t._count = 3;
    t._from[0] = base.x;
    t._from[1] = base.y;
    t._from[2] = base.z;
    t._to[0] = strength.x;
    t._to[1] = strength.y;
    t._to[2] = strength.z;
    // The number of directions over the whole duration, not per second: 10 gives ten whether the
    // shake lasts one second or five.
    t._aux[0] = float(vibrato < 1 ? 1 : vibrato);
    t._aux[1] = randomness;
    t._aux[2] = snapping ? 1.0f : 0.0f;
    t._aux[3] = fadeOut ? 1.0f : 0.0f;
    // No real segment is -1, so the first write always picks a direction.
    t._aux[4] = -1;  // the shake segment whose direction is in aux[5..7]
    t._duration = duration;
    t._ease = Ease::Linear;
    return TweenRef(this, index, t._generation);
}

// Runs once per animation, from the first step or from a completing Kill. A shake is left alone
// because its end values hold a strength, which must be neither added to the start nor measured as
// a distance.
void TweenService::Begin(Tween& t) {
    t._started = true;
    if (t._kind == Kind::Shake)
        return;
    if (t._relative)
        for (int i = 0; i < t._count; ++i)
            t._to[i] += t._from[i];
    // Comes after the relative sum, since the distance needs the final end value. From (0,0,0) to
    // (3,4,0) at speed 10 the distance is 5 and the duration 0.5; a speed of 0 or less gives
    // duration 0, a jump to the end.
    if (t._speedBased) {
        float d2 = 0;
        for (int i = 0; i < t._count; ++i)
            d2 += (t._to[i] - t._from[i]) * (t._to[i] - t._from[i]);
        const float speed = t._duration;
        t._duration = speed > 0 ? std::sqrt(d2) / speed : 0;
    }
}

void TweenService::ApplyAt(uint32_t index, float progress) {
    Tween& t = _tweens[index];
    void* target = HandleRegistry::Resolve(t._target);
    if (!target)
        return;
    // A shake uses the raw progress, so an ease set on it has no effect.
    if (t._kind == Kind::Shake) {
        Object* o = AsObject(target);
        const Vec3 base(t._from[0], t._from[1], t._from[2]);
        // Writes the stored start itself, so no offset or rounding remains at the end.
        if (progress >= 1) {
            o->GetTransform().SetLocalPosition(base);
            return;
        }
        // With a vibrato of 10, a progress of 0.37 falls in segment 3. The direction is kept until
        // the segment number changes.
        const int segment = int(progress * t._aux[0]);
        if (float(segment) != t._aux[4]) {
            t._aux[4] = float(segment);
            Vec3 dir = _random ? _random->InsideUnitSphere() : Vec3(1, 0, 0);
            if (glm::dot(dir, dir) < 1e-6f)
                dir = Vec3(1, 0, 0);
            dir = glm::normalize(dir);
            // Low randomness keeps each new direction close to flipping the last one.
            const Vec3 last(t._aux[5], t._aux[6], t._aux[7]);
            // 0 gives the exact reverse of the last direction, 180 the new random one, and the
            // default 90 an even blend. The tiny term added below keeps the normalise from
            // dividing by zero when the two cancel out.
            const float mix = math::Clamp01(t._aux[1] / 180.0f);
            if (glm::dot(last, last) > 0)
                dir = glm::normalize(glm::mix(-last, dir, mix) + 1e-6f);
            t._aux[5] = dir.x;
            t._aux[6] = dir.y;
            t._aux[7] = dir.z;
        }
        const float fade = t._aux[3] > 0 ? 1 - progress : 1;
        Vec3 offset =
            Vec3(t._aux[5], t._aux[6], t._aux[7]) * Vec3(t._to[0], t._to[1], t._to[2]) * fade;
        Vec3 p = base + offset;
        // Rounds the whole local position, not just the offset, so a base off the grid snaps too.
        if (t._aux[2] > 0)
            p = glm::round(p);
        o->GetTransform().SetLocalPosition(p);
        return;
    }
    const float e = Evaluate(t._ease, progress);
    float v[4];
    for (int i = 0; i < t._count; ++i)
        v[i] = t._from[i] + (t._to[i] - t._from[i]) * e;
    if (t._kind == Kind::Setter) {
        if (!t._setter)
            return;
        // Held outside the slot while it runs: the setter may stop its own animation, which
        // would otherwise destroy the function being executed.
        const uint32_t generation = t._generation;
        std::function<void(float)> setter = std::move(t._setter);
        setter(v[0]);
        // Put back only if the same animation still holds the slot; by now a new one may be there
        // with a setter of its own.
        if (Tween* still = Get(index, generation))
            still->_setter = std::move(setter);
    } else if (t._apply) {
        t._apply(target, v, t._aux);
    }
}

TweenService::StepResult TweenService::Step(uint32_t index, float dt) {
    Tween* t = &_tweens[index];
    if (!HandleRegistry::Resolve(t->_target))
        return StepResult::Finished;  // end silently
    const uint32_t generation = t->_generation;
    // False once a setter has stopped this animation (its slot may hold a new one by then).
    const auto apply = [&](float progress) {
        ApplyAt(index, progress);
        return Get(index, generation) != nullptr;
    };
    if (t->_delay > 0) {
        t->_delay -= dt;
        if (t->_delay > 0)
            return StepResult::Running;
        // Time beyond the delay counts towards the animation: 0.1 left and a step of 0.25 start it
        // 0.15 in.
        dt = -t->_delay;
        t->_delay = 0;
    }
    if (!t->_started)
        Begin(*t);
    t->_elapsed += dt;
    // One turn per cycle ended in this step. With duration 1 and 2.3 elapsed, the end is written
    // twice, then 0.3 of the third cycle. Each turn re-checks the slot after writing, as a setter
    // may have stopped the animation.
    for (;;) {
        const bool backwards = t->_loopType == LoopType::Yoyo && (t->_loopsDone % 2) == 1;
        if (t->_duration <= 0 || t->_elapsed < t->_duration) {
            const float p = t->_duration <= 0 ? 1.0f : t->_elapsed / t->_duration;
            if (!apply(backwards ? 1 - p : p))
                return StepResult::Gone;
            // A zero-length animation has just been written at its end and goes on to the finish
            // below.
            if (t->_duration > 0)
                return StepResult::Running;
        } else {
            if (!apply(backwards ? 0.0f : 1.0f))
                return StepResult::Gone;
        }
        ++t->_loopsDone;
        if (t->_loops >= 0 && t->_loopsDone >= t->_loops)
            return StepResult::Finished;
        // A looping zero-length animation is done at once.
        if (t->_duration <= 0)
            return StepResult::Finished;
        // The excess is carried over rather than dropped, so loops keep time whatever the frame
        // length.
        t->_elapsed -= t->_duration;
        // Moves the range on by its own length: 0 to 10 becomes 10 to 20, then 20 to 30.
        if (t->_loopType == LoopType::Incremental) {
            for (int i = 0; i < t->_count; ++i) {
                const float d = t->_to[i] - t->_from[i];
                t->_from[i] = t->_to[i];
                t->_to[i] += d;
            }
        }
        // Writes the leftover time at once, so the target does not rest at the cycle's end for a
        // frame. The direction is worked out again because the cycle count has just gone up.
        if (t->_elapsed < t->_duration) {
            const bool back = t->_loopType == LoopType::Yoyo && (t->_loopsDone % 2) == 1;
            const float p = t->_elapsed / t->_duration;
            return apply(back ? 1 - p : p) ? StepResult::Running : StepResult::Gone;
        }
    }
}

// Raising the generation is what ends the outstanding handles. A second call on a freed slot does
// nothing, so the slot cannot enter the free list twice.
void TweenService::Free(uint32_t index) {
    Tween& t = _tweens[index];
    if (!t._alive)
        return;
    t._alive = false;
    ++t._generation;
    // On wrap-around 0 is passed over, as it is the generation of an empty TweenRef.
    if (t._generation == 0)
        t._generation = 1;
    // Dropped now rather than at reuse, so whatever the functions captured is released with the
    // animation.
    t._setter = nullptr;
    t._onComplete = nullptr;
    _free.push_back(index);
    --_active;
}

void TweenService::Complete(uint32_t index, bool runCallback) {
    Tween& t = _tweens[index];
    // Resolved again because Step also reports an animation as finished when its target is gone,
    // and then the callback must not run.
    std::function<void()> callback = runCallback && HandleRegistry::Resolve(t._target)
                                         ? std::move(t._onComplete)
                                         : std::function<void()>();
    // Freed before the callback runs, so the callback sees the animation as ended and may take the
    // same slot for a new one. That is why the function was moved out first.
    Free(index);
    if (callback)
        callback();  // may start or stop other animations
}

void TweenService::Advance() {
    const float scaled = _time.DeltaTime();
    const float real = _time.UnscaledDeltaTime();
    // Animations started by a setter or a completion callback wait for the next frame.
    const uint64_t before = _nextSerial;
    // The size is read on each turn because callbacks may add slots; the serial test skips what
    // they hold.
    for (uint32_t i = 1; i < _tweens.size(); ++i) {
        Tween& t = _tweens[i];
        if (!t._alive || t._serial >= before)
            continue;
        if (!HandleRegistry::Resolve(t._target)) {
            Free(i);
            continue;
        }
        // Gone needs nothing more: the slot was freed during the step and may already belong to
        // another animation.
        if (Step(i, t._ignoreTimeScale ? real : scaled) == StepResult::Finished)
            Complete(i, true);
    }
}

bool TweenService::Matches(const Tween& t, HandleRegistry::Id key) const {
    // Whole ids: an object's id names its world's table, an own id the space of its own, so
    // neither ever stops the other's animations.
    return t._target == key || t._targetObject == key || (t._id._index != 0 && t._id == key);
}

int TweenService::Kill(HandleRegistry::Id key, bool complete) {
    if (key._index == 0)
        return 0;
    int stopped = 0;
    // Animations that the callbacks start (even on this key) are not part of this stop.
    const uint64_t before = _nextSerial;
    for (uint32_t i = 1; i < _tweens.size(); ++i) {
        Tween& t = _tweens[i];
        if (!t._alive || t._serial >= before || !Matches(t, key))
            continue;
        ++stopped;
        if (complete) {
            const uint32_t generation = t._generation;
            // One still waiting out its delay has not had its relative or speed settings applied,
            // and its end value would be wrong without this.
            if (!t._started)
                Begin(t);
            // A yoyo with an even number of cycles comes to rest at its start: 2 cycles end at 0,
            // 3 at 1. An endless one goes to its end value.
            const bool endsBackwards =
                t._loopType == LoopType::Yoyo && t._loops > 0 && (t._loops % 2) == 0;
            ApplyAt(i, endsBackwards ? 0.0f : 1.0f);
            // The final write may have run a setter that stopped this animation itself; completing
            // the slot then could end a newcomer.
            if (Get(i, generation))
                Complete(i, true);
        } else {
            Free(i);
        }
    }
    return stopped;
}

int TweenService::Kill(const Object& o, bool complete) {
    return Kill(o.RegistryId(), complete);
}
int TweenService::Kill(const Component& c, bool complete) {
    return Kill(c.RegistryId(), complete);
}

// Stops everything where it stands, without running completion callbacks.
void TweenService::KillAll() {
    for (uint32_t i = 1; i < _tweens.size(); ++i)
        if (_tweens[i]._alive)
            Free(i);
}

// Frees the slots at once instead of leaving them to the next Advance, so they no longer count as
// active.
void TweenService::KillOrphans() {
    for (uint32_t i = 1; i < _tweens.size(); ++i)
        if (_tweens[i]._alive && !HandleRegistry::Resolve(_tweens[i]._target))
            Free(i);
}

// Animations still in their delay count as well.
bool TweenService::IsTweening(HandleRegistry::Id key) const {
    for (uint32_t i = 1; i < _tweens.size(); ++i)
        if (_tweens[i]._alive && Matches(_tweens[i], key))
            return true;
    return false;
}

}  // namespace hh
