// Every form of operator new and delete is replaced, so the memory of one form is never
// released through another's.
#include "tests/platform/support/CountedNew.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Replaces the global allocation operators of the binary with versions built on malloc,
// aligned_alloc and free, and tallies allocations while a switch is on. Each new form goes through
// CountedAllocate, the throwing ones by way of CountedOrThrow, and each delete form ends in
// CountedFree. CountAllocations turns the switch on when built and off when destroyed. The switch
// and the tally are process-wide, so allocations made by other threads in that time are counted
// too.
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* CountedAllocate(std::size_t size, std::size_t align = 0) noexcept {
    // The tally rises before the memory is requested, so an allocation that then fails is counted
    // as well.
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which CountedOrThrow would turn into bad_alloc, while operator
    // new must give a valid pointer for size zero.
    if (size == 0) size = 1;
    if (align == 0) return std::malloc(size);
    // aligned_alloc is given a multiple of the alignment: 20 bytes at alignment 16 become (20 +
    // 15) / 16 * 16 = 32.
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}
void* CountedOrThrow(std::size_t size, std::size_t align = 0) {
    if (void* p = CountedAllocate(size, align)) return p;
    throw std::bad_alloc();
}

// Out of line, so the compiler does not pair this free with the operator new it can see.
[[gnu::noinline]] void CountedFree(void* p) noexcept {
    std::free(p);
}
} // namespace

namespace testalloc {
CountAllocations::CountAllocations() {
    // Cleared before the switch goes on, so nothing counted for this object is lost.
    gAllocations = 0;
    gCounting = true;
}
CountAllocations::~CountAllocations() {
    gCounting = false;
}
long CountAllocations::Count() const {
    return gAllocations.load();
}
} // namespace testalloc

// clang-format off
void* operator new(std::size_t n) { return CountedOrThrow(n); }
void* operator new[](std::size_t n) { return CountedOrThrow(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return CountedAllocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return CountedAllocate(n); }
void* operator new(std::size_t n, std::align_val_t a) { return CountedOrThrow(n, std::size_t(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return CountedOrThrow(n, std::size_t(a)); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return CountedAllocate(n, std::size_t(a)); }
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return CountedAllocate(n, std::size_t(a)); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { CountedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { CountedFree(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { CountedFree(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { CountedFree(p); }
// clang-format on
