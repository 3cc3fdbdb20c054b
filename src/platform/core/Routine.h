#pragma once

#include <cstddef>
#include <cstdint>

#if __has_include(<coroutine>)
#include <coroutine>
namespace hh::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace hh::coro
#else
// The browser build's C++ library (emscripten 3.1) still has coroutines under experimental.
#include <experimental/coroutine>
namespace hh::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace hh::coro
#endif

namespace hh {

class Component;
class RoutineScheduler;

// Identifies a running timed routine; reads as finished once the routine ends or is stopped.
struct RoutineHandle {
    uint32_t _index = 0;
    uint32_t _generation = 0;
    bool operator==(const RoutineHandle&) const = default;
};

// The return type of a timed routine (a C++20 coroutine). Start it through
// Component::StartRoutine; it runs at once up to its first wait.
//
//   Routine WaitForNextRound() { co_await WaitForSeconds(5); SpawnZombies(); }
class Routine {
public:
    struct promise_type {
        RoutineScheduler* _scheduler = nullptr;
        uint32_t _slot = 0;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Frames come from a size-classed free list, so restarting routines in play does
        // not touch the heap once the pool has warmed up.
        static void* operator new(std::size_t size);
        static void operator delete(void* pointer, std::size_t size);
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }

private:
    Handle _handle;
};

// What a routine can wait for.
struct WaitForSeconds {
    float _seconds;
};  // game time: frozen at time scale 0
struct WaitForSecondsRealtime {
    float _seconds;
};
struct WaitForNextFrame {};
struct WaitForEndOfFrame {};
struct WaitForRoutine {
    RoutineHandle _routine;
};

}  // namespace hh
