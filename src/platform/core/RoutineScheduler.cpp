/*
 * Keeps started coroutines in a slot table and resumes each when its wait is over. Start gives the
 * frame a slot and runs it at once; a co_await reaches SetWait through its awaiter, which records
 * the condition in that slot, and ResumeTimed or ResumeEndOfFrame later calls Resume. Slot 0 is
 * never handed out, and releasing a slot changes its generation, so an old handle reads as
 * finished. Coroutine frames come from free lists shared by all schedulers.
 */
#include "platform/core/RoutineScheduler.h"

#include "platform/core/Component.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hh {

namespace {
// Size-classed free lists for coroutine frames (64-byte classes up to 4 KiB).
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 64;
std::array<void*, kClasses>& FreeFrames() {
    static std::array<void*, kClasses> lists{};
    return lists;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    // Rounds up to whole 64-byte units: 100 bytes gives (100 + 63) / 64 = 2, a 128-byte block.
    // Class 63, up to 4032 bytes, is the last one pooled.
    const std::size_t cls = (size + kClass - 1) / kClass;
    if (cls < kClasses) {
        void*& head = FreeFrames()[cls];
        if (head) {
            void* p = head;
            // A free block stores the pointer to the next free one in its own first bytes.
            head = *static_cast<void**>(p);
            return p;
        }
        return ::operator new(cls* kClass);
    }
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* pointer, std::size_t size) {
    // Must match the class computed in operator new, or a block would be reused for frames larger
    // than it is.
    const std::size_t cls = (size + kClass - 1) / kClass;
    if (cls < kClasses) {
        *static_cast<void**>(pointer) = FreeFrames()[cls];
        FreeFrames()[cls] = pointer;
        return;
    }
    ::operator delete(pointer);
}

// The exception ends here: the coroutine goes on to its final suspend, so Resume frees it and
// wakes its waiters as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("timed routine failed: ") + e.what());
    } catch (...) {
        Log::Error("timed routine failed");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle)
            _handle.destroy();
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle)
        _handle.destroy();
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    // Takes the frame over, since the Routine would otherwise destroy it when Start returns.
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = uint32_t(_slots.size());
        _slots.emplace_back();
    }
    Slot& s = _slots[index];
    s._coroutine = h;
    s._owner = owner;
    if (owner)
        ++owner->_routineCount;
    s._wait = WaitKind::None;
    s._stopRequested = false;
    h.promise()._scheduler = this;
    h.promise()._slot = index;
    ++_running;
    // Built before Resume, which may free the slot or grow the table under `s`. If the routine
    // ends at once in generation 1, the slot moves to 2 and the returned handle already reads as
    // finished.
    const RoutineHandle handle{index, s._generation};
    Resume(index);  // runs at once up to its first wait
    return handle;
}

void RoutineScheduler::SetWait(uint32_t slot, WaitKind kind, double seconds,
                               RoutineHandle awaited) {
    Slot& s = _slots[slot];
    if (kind == WaitKind::Routine)
        ++_routineWaits;
    s._wait = kind;
    s._awaited = awaited;
    s._frame = _time.FrameCount();
    if (kind == WaitKind::GameSeconds)
        s._until = _time.GameTime() + seconds;
    if (kind == WaitKind::RealSeconds)
        s._until = _time.RealTime() + seconds;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return handle._index != 0 && handle._index < _slots.size() &&
           _slots[handle._index]._generation == handle._generation &&
           _slots[handle._index]._coroutine;
}

void RoutineScheduler::Resume(uint32_t index) {
    Slot* s = &_slots[index];
    s->_running = true;
    // The wait is counted off and cleared together, so a later Free does not count it off again.
    if (s->_wait == WaitKind::Routine)
        --_routineWaits;
    s->_wait = WaitKind::None;
    Routine::Handle h = s->_coroutine;
    h.resume();
    s = &_slots[index];  // the routine may have started others and grown the table
    s->_running = false;
    if (!h.done() && !s->_stopRequested)
        return;
    // Copied before Free raises the generation, because the waiters hold the old one.
    const RoutineHandle finished{index, s->_generation};
    Free(index);
    // Whoever waits for this routine goes on in the same frame, as a nested call would.
    if (_routineWaits == 0)
        return;
    for (uint32_t i = 1; i < _slots.size(); ++i) {
        // Looked up anew on each turn, as Resume may have moved the table.
        const Slot& w = _slots[i];
        if (w._coroutine && !w._running && w._wait == WaitKind::Routine && w._awaited == finished)
            Resume(i);
    }
}

void RoutineScheduler::Free(uint32_t index) {
    Slot& s = _slots[index];
    if (!s._coroutine)
        return;
    if (s._running) {
        s._stopRequested = true;  // destroyed once it suspends
        return;
    }
    Routine::Handle h = s._coroutine;
    s._coroutine = {};
    if (s._owner)
        --s._owner->_routineCount;
    s._owner = nullptr;
    if (s._wait == WaitKind::Routine)
        --_routineWaits;
    s._wait = WaitKind::None;
    ++s._generation;
    // Generation 0 is skipped on wrap-around; it is what a default handle carries.
    if (s._generation == 0)
        s._generation = 1;
    _free.push_back(index);
    --_running;
    // Comes last because destructors of the coroutine's locals may call back into the scheduler,
    // which by now sees the slot as released.
    h.destroy();
}

// Routines waiting for a suspended one stopped here are not woken at once; the next ResumeTimed
// finds its handle finished and resumes them.
void RoutineScheduler::Stop(RoutineHandle handle) {
    if (IsRunning(handle))
        Free(handle._index);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    // The owner's count of live routines saves the scan of the table when it has none.
    if (!owner || owner->_routineCount == 0)
        return;
    for (uint32_t i = 1; i < _slots.size(); ++i)
        if (_slots[i]._coroutine && _slots[i]._owner == owner)
            Free(i);
}

void RoutineScheduler::StopAll() {
    for (uint32_t i = 1; i < _slots.size(); ++i)
        if (_slots[i]._coroutine)
            Free(i);
}

bool RoutineScheduler::Ready(const Slot& s) const {
    switch (s._wait) {
        // The small tolerance lets a time that rounding left just short of the target still count
        // as reached.
        case WaitKind::GameSeconds:
            return _time.GameTime() >= s._until - 1e-9;
        case WaitKind::RealSeconds:
            return _time.RealTime() >= s._until - 1e-9;
        case WaitKind::NextFrame:
            return _time.FrameCount() > s._frame;
        case WaitKind::Routine:
            return !IsRunning(s._awaited);
        default:
            return false;
    }
}

void RoutineScheduler::ResumeTimed() {
    // Routines started during this pass have already run their first part.
    const size_t count = _slots.size();
    for (uint32_t i = 1; i < count; ++i) {
        const Slot& s = _slots[i];
        if (s._coroutine && !s._running && s._wait != WaitKind::EndOfFrame && Ready(s))
            Resume(i);
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    const size_t count = _slots.size();
    for (uint32_t i = 1; i < count; ++i) {
        const Slot& s = _slots[i];
        // A wait requested during frame 10 is met at the end of frame 10 itself. A routine that
        // asks again when resumed here has had its turn and waits for the next pass.
        if (s._coroutine && !s._running && s._wait == WaitKind::EndOfFrame &&
            s._frame <= _time.FrameCount())
            Resume(i);
    }
}

namespace detail {
// The coroutine is already suspended when this runs, so SetWait only records the condition;
// control then returns to the h.resume() call in Resume.
template <>
void WaitAwaiter<WaitForSeconds>::await_suspend(Routine::Handle h) const {
    h.promise()._scheduler->SetWait(h.promise()._slot, RoutineScheduler::WaitKind::GameSeconds,
                                    _wait._seconds);
}
template <>
void WaitAwaiter<WaitForSecondsRealtime>::await_suspend(Routine::Handle h) const {
    h.promise()._scheduler->SetWait(h.promise()._slot, RoutineScheduler::WaitKind::RealSeconds,
                                    _wait._seconds);
}
template <>
void WaitAwaiter<WaitForNextFrame>::await_suspend(Routine::Handle h) const {
    h.promise()._scheduler->SetWait(h.promise()._slot, RoutineScheduler::WaitKind::NextFrame, 0);
}
template <>
void WaitAwaiter<WaitForEndOfFrame>::await_suspend(Routine::Handle h) const {
    h.promise()._scheduler->SetWait(h.promise()._slot, RoutineScheduler::WaitKind::EndOfFrame, 0);
}
// If the awaited routine has already ended, the wait is still recorded and ResumeTimed ends it.
template <>
void WaitAwaiter<WaitForRoutine>::await_suspend(Routine::Handle h) const {
    h.promise()._scheduler->SetWait(h.promise()._slot, RoutineScheduler::WaitKind::Routine, 0,
                                    _wait._routine);
}
}  // namespace detail

}  // namespace hh
