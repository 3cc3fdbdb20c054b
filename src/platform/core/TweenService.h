#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/core/Easing.h"
#include "platform/core/HandleRegistry.h"
#include "platform/core/Math.h"

namespace hh {

class Time;
class Object;
class Component;
class Random;
class TweenService;

enum class LoopType { Restart, Yoyo, Incremental };

// A running value animation, configured by chaining: Move(...).SetEase(Ease::Linear).
// Reads as finished once the animation has ended or been stopped.
class TweenRef {
public:
    TweenRef() = default;
    TweenRef(TweenService* service, uint32_t index, uint32_t generation)
        : _service(service), _index(index), _generation(generation) {}

    TweenRef& SetEase(Ease ease);
    // `count` cycles in all (-1: endless).
    TweenRef& SetLoops(int count, LoopType type = LoopType::Restart);
    // The end value is added to the start value.
    TweenRef& SetRelative(bool relative = true);
    // The duration given was a speed (units or degrees per second).
    TweenRef& SetSpeedBased(bool speedBased = true);
    TweenRef& SetId(HandleRegistry::Id id);
    TweenRef& SetDelay(float seconds);
    TweenRef& SetIgnoreTimeScale(bool ignore);
    TweenRef& OnComplete(std::function<void()> callback);

    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

private:
    TweenService* _service = nullptr;
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

// The value-animation service. Every animation belongs to a target (the object or component
// it animates) and may carry an id; stopping by a key stops each animation whose target, whose
// target's object or whose id is that key. An animation whose target is gone ends silently.
class TweenService {
public:
    // Writes `values` (count given at creation) to the target; `aux` is per-animation data.
    using Apply = void (*)(void* target, const float* values, const float* aux);

    explicit TweenService(const Time& time);
    ~TweenService();

    TweenRef Move(Object& o, const Vec3& to, float duration);
    TweenRef MoveLocal(Object& o, const Vec3& to, float duration);
    TweenRef MoveY(Object& o, float y, float duration);
    TweenRef Rotate(Object& o, const Quat& to, float duration);
    // Turns by `degrees` about the object's own axis, added to its current rotation.
    TweenRef Turn(Object& o, const Vec3& localAxis, float degrees, float duration);
    TweenRef Scale(Object& o, const Vec3& to, float duration);
    // Shakes the local position about where it stands and puts it back at the end.
    TweenRef ShakePosition(Object& o, float duration, const Vec3& strength, int vibrato = 10,
                           float randomness = 90, bool snapping = false, bool fadeOut = true);
    // Any value of up to 4 floats on a target that the handle registry knows (a component of
    // another server: an image's colour, a text's alpha, a source's volume).
    TweenRef Custom(HandleRegistry::Id target, HandleRegistry::Id targetObject, int count,
                    const float* from, const float* to, float duration, Apply apply,
                    const float* aux = nullptr);
    // A plain number handed to a setter each frame (an integer counter rounds it).
    TweenRef To(HandleRegistry::Id owner, float from, float to, float duration,
                std::function<void(float)> setter);

    // An animation id of its own, never the id of an object or a component, for animations
    // that are stopped by what they are rather than by what they move.
    static constexpr uint32_t kOwnIdSpace = 0xffffffffu;  // a table serial never handed out
    static constexpr HandleRegistry::Id OwnId(uint32_t n) { return {n, 0, kOwnIdSpace}; }

    // Stops the animations of a key: where they stand, or after jumping to their end (which
    // runs their completion callbacks). Returns how many were stopped.
    int Kill(HandleRegistry::Id key, bool complete = false);
    int Kill(const Object& o, bool complete = false);
    int Kill(const Component& c, bool complete = false);
    void KillAll();
    // Drops animations whose target is gone (after a scene load).
    void KillOrphans();
    bool IsTweening(HandleRegistry::Id key) const;

    // Animations created from now on run on real time.
    void SetDefaultIgnoreTimeScale(bool ignore) { _defaultIgnoreTimeScale = ignore; }
    bool DefaultIgnoreTimeScale() const { return _defaultIgnoreTimeScale; }

    void SetRandom(Random* random) { _random = random; }
    void Advance();
    size_t ActiveCount() const { return _active; }

private:
    friend class TweenRef;
    enum class Kind : uint8_t { Values, Setter, Shake };
    struct Tween {
        uint32_t _generation = 1;
        uint64_t _serial = 0;  // creation order: a pass skips animations made during it
        bool _alive = false;
        bool _started = false;
        Kind _kind = Kind::Values;
        HandleRegistry::Id _target;
        HandleRegistry::Id _targetObject;
        HandleRegistry::Id _id;
        int _count = 0;
        float _from[4]{}, _to[4]{}, _aux[8]{};
        Apply _apply = nullptr;
        std::function<void(float)> _setter;
        std::function<void()> _onComplete;
        float _duration = 0, _elapsed = 0, _delay = 0;
        Ease _ease = Ease::OutQuad;
        int _loops = 1, _loopsDone = 0;
        LoopType _loopType = LoopType::Restart;
        bool _relative = false, _speedBased = false, _ignoreTimeScale = false;
        // Shake: strength in _to, vibrato/randomness/snapping/fadeOut in _aux.
    };
    Tween* Get(uint32_t index, uint32_t generation);
    uint32_t Create(Kind kind, HandleRegistry::Id target, HandleRegistry::Id targetObject);
    void Begin(Tween& t);
    // Both run setters and callbacks that may create or stop animations, this one included:
    // callers re-check `index` by its generation after each.
    void ApplyAt(uint32_t index, float progress);
    enum class StepResult : uint8_t { Running, Finished, Gone };
    StepResult Step(uint32_t index, float dt);
    void Complete(uint32_t index, bool runCallback);
    void Free(uint32_t index);
    bool Matches(const Tween& t, HandleRegistry::Id key) const;

    const Time& _time;
    Random* _random = nullptr;
    // A deque: creating an animation from inside a callback never moves the running one.
    std::deque<Tween> _tweens{1};
    std::vector<uint32_t> _free;
    static constexpr uint32_t kSlotsMadeAhead = 128;
    size_t _active = 0;
    uint64_t _nextSerial = 1;
    bool _defaultIgnoreTimeScale = false;
};

}  // namespace hh
