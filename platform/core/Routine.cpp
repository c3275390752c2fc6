/*
 * Recycles coroutine frame memory through size-class free lists and records, in a suspended
 * routine's promise, what it waits for. A co_await lands in an await_suspend, which calls
 * SuspendFor to stamp the wait kind, the current count and, for timed waits, a deadline. A Routine
 * destroys the frame it holds unless Release has handed it on.
 */
#include "platform/core/Routine.h"

#include <array>
#include <new>

#include "platform/core/Runtime.h"

namespace engine {
namespace {

// Coroutine frames are small and short-lived: recycle them by size class (main thread only).
constexpr std::size_t kClassSize = 128;
constexpr std::size_t kClasses = 8; // up to 1 KiB pooled

struct FreeNode {
    FreeNode* next;
};
std::array<FreeNode*, kClasses> gFree{};

// Rounds up to whole 128-byte blocks, numbered from zero: 200 bytes give class 1 (256 bytes), 1024
// give 7, and 1025 give 8, which is past the pooled range.
std::size_t ClassOf(std::size_t size) {
    return (size + kClassSize - 1) / kClassSize - 1;
}

TimeState* Clock() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? &rt->Clock() : nullptr;
}

// With no current runtime the count and the clock base fall back to zero.
void SuspendFor(Routine::Handle h, WaitKind kind, double seconds) {
    auto& p = h.promise();
    p.wait = kind;
    TimeState* clock = Clock();
    // Physics-step waits count steps, every other wait counts frames.
    if (kind == WaitKind::PhysicsStep)
        p.suspendFrame = clock ? clock->physicsStepCount : 0;
    else
        p.suspendFrame = clock ? clock->frameCount : 0;
    if (kind == WaitKind::GameSeconds) p.deadline = (clock ? clock->time : 0) + seconds;
    if (kind == WaitKind::RealSeconds) p.deadline = (clock ? clock->unscaledTime : 0) + seconds;
}

} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c < kClasses) {
        if (FreeNode* node = gFree[c]) {
            gFree[c] = node->next;
            return node;
        }
        // Allocates the full class size, not `size`, because a larger frame of the same class may
        // reuse the block later.
        return ::operator new((c + 1) * kClassSize);
    }
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    std::size_t c = ClassOf(size);
    if (c < kClasses) {
        auto* node = static_cast<FreeNode*>(p);
        // The link overwrites the start of the dead frame; pooled blocks are kept for reuse and
        // not returned to the heap.
        node->next = gFree[c];
        gFree[c] = node;
        return;
    }
    ::operator delete(p);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

void Routine::await_suspend(Handle parent) noexcept {
    SuspendFor(parent, WaitKind::Routine, 0);
    // Release empties this object, so its destructor cannot destroy the child frame that the
    // parent's promise now refers to.
    parent.promise().child = Release();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    SuspendFor(h, WaitKind::NextFrame, 0);
}
void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    SuspendFor(h, WaitKind::GameSeconds, seconds);
}
void WaitSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    SuspendFor(h, WaitKind::RealSeconds, seconds);
}
void NextPhysicsStep::await_suspend(Routine::Handle h) const noexcept {
    SuspendFor(h, WaitKind::PhysicsStep, 0);
}
void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    SuspendFor(h, WaitKind::Until, 0);
    h.promise().until = std::move(predicate);
}

} // namespace engine
