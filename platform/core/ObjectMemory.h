// ObjectMemory: recycled memory for scene objects (game objects, transforms, components) and
// their small per-object buffers (component and child lists).
//
// Blocks come in size classes of kGranule bytes up to kMaxBlock. A released block goes on its
// class's free list and serves the next request of that class, so destroying an object and
// creating another of the same kind asks the system for nothing. Larger requests go to the
// system allocator. Memory is taken from the system in chunks and kept for the life of the
// process: its size is the peak, not the sum, of what the game held at once. One thread, like
// the runtime. Address-sanitizer builds poison free blocks, so a use after destruction is still
// reported until the block serves another object.
//
// Recycling memory changes no identity: handles (Ref<T>) name slots with generations, never
// addresses, so a handle to a destroyed object stays empty when its memory is reused.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class ObjectMemory {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kMaxBlock = 1024;

    /// A block of at least `bytes` (aligned to kGranule), until Release with the same size.
    [[nodiscard]] static void* Allocate(std::size_t bytes);
    /// Gives a block back; `bytes` is the size it was allocated with.
    static void Release(void* block, std::size_t bytes) noexcept;

    struct Stats {
        std::size_t chunkBytes = 0;      ///< taken from the system for the size classes
        std::uint64_t blocksReused = 0;  ///< requests served from a free list
        std::uint64_t blocksCarved = 0;  ///< requests served from fresh chunk memory
        std::uint64_t largeRequests = 0; ///< requests above kMaxBlock, sent to the system
    };
    [[nodiscard]] static Stats GetStats();
};

/// A standard allocator over ObjectMemory, for the buffers of per-object containers.
template <class T>
struct ObjectAllocator {
    static_assert(alignof(T) <= ObjectMemory::kGranule, "ObjectMemory blocks are 16-byte aligned");
    using value_type = T;
    // The element's size, pointer or not (child lists hold pointers).
    // NOLINTNEXTLINE(bugprone-sizeof-expression)
    static constexpr std::size_t kElement = sizeof(value_type);

    ObjectAllocator() = default;
    template <class U>
    ObjectAllocator(const ObjectAllocator<U>&) noexcept {}

    [[nodiscard]] T* allocate(std::size_t n) { return static_cast<T*>(ObjectMemory::Allocate(n * kElement)); }
    void deallocate(T* p, std::size_t n) noexcept { ObjectMemory::Release(p, n * kElement); }

    template <class U>
    bool operator==(const ObjectAllocator<U>&) const noexcept {
        return true;
    }
};

} // namespace engine
