#include "platform/core/ObjectMemory.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define STACKRUN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STACKRUN_ASAN 1
#endif
#endif

#if defined(STACKRUN_ASAN)
#include <sanitizer/asan_interface.h>
#define STACKRUN_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define STACKRUN_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define STACKRUN_POISON(p, n) ((void)(p), (void)(n))
#define STACKRUN_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {
namespace {

constexpr std::size_t kClasses = ObjectMemory::kMaxBlock / ObjectMemory::kGranule;
// Chunks of about this many bytes (at least a few blocks for the largest classes).
constexpr std::size_t kChunkBytes = std::size_t{16} * 1024;
constexpr std::size_t kMinBlocksPerChunk = 8;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* carve = nullptr; // the unused rest of the newest chunk
    std::size_t carveLeft = 0;
};

// Chunks are never handed back; they stay reachable from here, so leak checkers see them as held.
struct Chunk {
    Chunk* next;
};

struct Arena {
    SizeClass classes[kClasses];
    Chunk* chunks = nullptr;
    ObjectMemory::Stats stats;
};

// Constant-initialised and trivially destroyed: objects created or released during static
// initialisation or destruction still find it.
constinit Arena gArena;

Arena& TheArena() {
    return gArena;
}

std::size_t ClassOf(std::size_t bytes) {
    return bytes == 0 ? 0 : (bytes - 1) / ObjectMemory::kGranule;
}

void* Carve(Arena& arena, SizeClass& sc, std::size_t blockBytes) {
    if (sc.carveLeft < blockBytes) {
        std::size_t blocks = kChunkBytes / blockBytes;
        if (blocks < kMinBlocksPerChunk) blocks = kMinBlocksPerChunk;
        // The chunk's link takes the first granule so blocks stay aligned.
        const std::size_t bytes = ObjectMemory::kGranule + blocks * blockBytes;
        auto* raw = static_cast<char*>(::operator new(bytes));
        auto* chunk = reinterpret_cast<Chunk*>(raw);
        chunk->next = arena.chunks;
        arena.chunks = chunk;
        arena.stats.chunkBytes += bytes;
        sc.carve = raw + ObjectMemory::kGranule;
        sc.carveLeft = blocks * blockBytes;
        STACKRUN_POISON(sc.carve, sc.carveLeft);
    }
    void* block = sc.carve;
    sc.carve += blockBytes;
    sc.carveLeft -= blockBytes;
    ++arena.stats.blocksCarved;
    STACKRUN_UNPOISON(block, blockBytes);
    return block;
}

} // namespace

void* ObjectMemory::Allocate(std::size_t bytes) {
    Arena& arena = TheArena();
    if (bytes > kMaxBlock) {
        ++arena.stats.largeRequests;
        return ::operator new(bytes);
    }
    const std::size_t index = ClassOf(bytes);
    const std::size_t blockBytes = (index + 1) * kGranule;
    SizeClass& sc = arena.classes[index];
    if (FreeBlock* block = sc.free) {
        STACKRUN_UNPOISON(block, blockBytes);
        sc.free = block->next;
        ++arena.stats.blocksReused;
        return block;
    }
    return Carve(arena, sc, blockBytes);
}

void ObjectMemory::Release(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes > kMaxBlock) {
        ::operator delete(block);
        return;
    }
    const std::size_t index = ClassOf(bytes);
    SizeClass& sc = TheArena().classes[index];
    auto* free = static_cast<FreeBlock*>(block);
    free->next = sc.free;
    sc.free = free;
    STACKRUN_POISON(block, (index + 1) * kGranule);
}

ObjectMemory::Stats ObjectMemory::GetStats() {
    return TheArena().stats;
}

} // namespace engine
