#pragma once

#include <vector>

#include "platform/core/Routine.h"

namespace hh {

class Time;

// Runs timed routines: resumes each one when what it waits for has come. Slots are reused and
// the lists are kept, so waiting routines cost no allocation per frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : _time(time) {}
    ~RoutineScheduler();

    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component* owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;

    // Frame phases: after the update hooks, and after rendering.
    void ResumeTimed();
    void ResumeEndOfFrame();

    // Called by the awaiters from inside a suspended routine.
    enum class WaitKind : uint8_t {
        None,
        GameSeconds,
        RealSeconds,
        NextFrame,
        EndOfFrame,
        Routine
    };
    void SetWait(uint32_t slot, WaitKind kind, double seconds, RoutineHandle awaited = {});

private:
    struct Slot {
        Routine::Handle _coroutine;
        Component* _owner = nullptr;
        uint32_t _generation = 1;
        WaitKind _wait = WaitKind::None;
        double _until = 0;
        uint64_t _frame = 0;
        RoutineHandle _awaited;
        bool _running = false;
        bool _stopRequested = false;
    };
    void Resume(uint32_t slot);
    void Free(uint32_t slot);
    bool Ready(const Slot& s) const;

    const Time& _time;
    std::vector<Slot> _slots{1};
    std::vector<uint32_t> _free;
    size_t _running = 0;
    size_t _routineWaits = 0;  // slots waiting for another routine
};

// Awaiters: `co_await WaitForSeconds(2)` suspends the routine in its scheduler.
namespace detail {
template <class W>
struct WaitAwaiter {
    W _wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter<WaitForSeconds> operator co_await(WaitForSeconds w) {
    return {w};
}
inline detail::WaitAwaiter<WaitForSecondsRealtime> operator co_await(WaitForSecondsRealtime w) {
    return {w};
}
inline detail::WaitAwaiter<WaitForNextFrame> operator co_await(WaitForNextFrame w) {
    return {w};
}
inline detail::WaitAwaiter<WaitForEndOfFrame> operator co_await(WaitForEndOfFrame w) {
    return {w};
}
inline detail::WaitAwaiter<WaitForRoutine> operator co_await(WaitForRoutine w) {
    return {w};
}

}  // namespace hh
