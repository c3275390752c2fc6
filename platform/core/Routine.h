// Routines: C++20 coroutines owned by a component.
//
//   engine::Routine Blink(Light& l) {
//       for (;;) { l.Toggle(); co_await engine::WaitSeconds(0.5f); }
//   }
//   handle = StartRoutine(Blink(light));
//
// A routine runs eagerly up to its first suspension inside the call that creates it, then
// the component's StartRoutine hands it to the runtime's scheduler. It resumes in the frame
// phase its awaitable names: NextFrame / WaitSeconds / WaitSecondsRealtime / WaitUntil after
// the frame's updates, NextPhysicsStep after the physics-step callbacks of the next step. It
// never resumes in the frame it suspended in. Stopping (by handle, StopAllRoutines, object
// deactivated or destroyed) destroys the coroutine frame without resuming it. Frames come
// from a small free-list so that short-lived routines do not hit the heap in steady state.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Coroutine.h"

namespace engine {

enum class WaitKind : std::uint8_t { None, NextFrame, GameSeconds, RealSeconds, PhysicsStep, Until, Routine };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double deadline = 0;                        // GameSeconds / RealSeconds: clock value to reach
        std::uint64_t suspendFrame = 0;             // frame (or physics step) count when it suspended
        std::function<bool()> until;                // WaitUntil predicate
        coro::coroutine_handle<promise_type> child; // WaitKind::Routine: the routine awaited
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept
        : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    [[nodiscard]] bool Done() const { return !_handle || _handle.done(); }
    /// Gives up ownership of the frame (to the scheduler).
    [[nodiscard]] Handle Release() { return std::exchange(_handle, {}); }

    /// Awaiting a routine waits until it has finished; it runs as its own scheduled routine
    /// meanwhile, owned by the same component as the awaiting one.
    bool await_ready() const noexcept { return Done(); }
    void await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}

private:
    explicit Routine(Handle handle)
        : _handle(handle) {}
    Handle _handle;
};

/// Handle of a scheduled routine; empty when the routine finished before being scheduled.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

/// Resume after the updates of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resume once `seconds` of game time (scaled by the time scale) have passed.
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s)
        : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resume once `seconds` of real (unscaled) time have passed.
struct WaitSecondsRealtime {
    float seconds;
    explicit WaitSecondsRealtime(float s)
        : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resume in the next physics step, after its physics-step callbacks.
struct NextPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resume in the first frame (after this one) whose check finds `predicate` true.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p)
        : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

} // namespace engine
