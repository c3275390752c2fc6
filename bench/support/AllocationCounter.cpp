/*
 * Replaces the global new and delete operators with ones built on malloc and free that count each
 * allocation, across all threads. AllocationScope notes the count when it opens, as the baseline
 * for what is allocated from then on. When STACKRUN_ALLOC_STACKS names a file, allocations made
 * while a scope is open also leave their call stack in a fixed array, which is written to that
 * file at exit.
 */
#include "bench/support/AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> gAllocations{0};

// The stack recorder: fixed storage, so recording allocates nothing itself.
constexpr int kFrames = 24;
constexpr std::size_t kMaxStacks = 1 << 15;
struct Stack {
    int depth;
    void* frames[kFrames];
};
Stack gStacks[kMaxStacks];
std::size_t gStackCount = 0;
std::size_t gStacksDropped = 0;
// Scopes open now; they may nest, and stacks are recorded only while this is above zero.
int gScopes = 0;
const char* gStackFile = nullptr;
// Set while the recorder works, so that an allocation made by its own calls is not recorded in
// turn.
thread_local bool gInRecorder = false;

void WriteStacks() {
    std::FILE* out = std::fopen(gStackFile, "w");
    if (!out) {
        std::fprintf(stderr, "AllocationCounter: cannot write %s\n", gStackFile);
        return;
    }
    gInRecorder = true;
    for (std::size_t i = 0; i < gStackCount; ++i) {
        // Every frame, the recorder's own too (inlining makes their number vary).
        for (int f = 0; f < gStacks[i].depth; ++f) {
            Dl_info info{};
            void* pc = gStacks[i].frames[f];
            if (dladdr(pc, &info) && info.dli_fname) {
                // A return address points after the call: step back into it.
                auto offset = reinterpret_cast<std::uintptr_t>(pc) -
                              reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1;
                // For example, pc 0x5010 in a module based at 0x4000 is written as +0x100f.
                std::fprintf(out, "%s%s+0x%zx", f > 0 ? " " : "", info.dli_fname,
                             static_cast<std::size_t>(offset));
            } else {
                std::fprintf(out, "%s?%p", f > 0 ? " " : "", pc);
            }
        }
        std::fputc('\n', out);
    }
    if (gStacksDropped) std::fprintf(out, "# %zu more allocations not recorded\n", gStacksDropped);
    std::fclose(out);
}

void Record() {
    if (gScopes == 0 || !gStackFile || gInRecorder) return;
    // A full array keeps the first 32768 stacks and only counts the later ones.
    if (gStackCount == kMaxStacks) {
        ++gStacksDropped;
        return;
    }
    gInRecorder = true;
    Stack& s = gStacks[gStackCount++];
    s.depth = backtrace(s.frames, kFrames);
    gInRecorder = false;
}

void* Allocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Record();
    // malloc(0) may return null, which would look like a failure here, so zero bytes become one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Record();
    std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc wants a multiple of the alignment: 40 bytes at 32 become 64. A size of zero
    // stays zero here and is raised to one whole alignment below.
    std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
    throw std::bad_alloc();
}
} // namespace

namespace benchsupport {
std::uint64_t AllocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

AllocationScope::AllocationScope() {
    static const bool recording = [] {
        gStackFile = std::getenv("STACKRUN_ALLOC_STACKS");
        if (!gStackFile) return false;
        // backtrace loads its unwinder on first use, which allocates: do it outside a scope.
        void* warm[2];
        backtrace(warm, 2);
        std::atexit(WriteStacks);
        return true;
    }();
    (void)recording;
    ++gScopes;
    // Read last, so that what the setup above allocates is not charged to this scope.
    _start = AllocationCount();
}

AllocationScope::~AllocationScope() {
    --gScopes;
}
} // namespace benchsupport
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// free takes memory from aligned_alloc as well, so the alignment is not needed.
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
