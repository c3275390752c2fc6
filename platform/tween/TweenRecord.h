// TweenRecord: the storage of one tween or sequence. Internal to platform/tween; game code
// uses the Tween handle.
//
// A record is split in two: the fields every update reads sit in a dense 128-byte array, the
// rest (callbacks, ids, texts, sequence elements) in a parallel one reached by pointer.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/tween/TweenEngine.h"

namespace engine {

/// "Never moved yet": the local time of a tween or sequence before its first move.
inline constexpr double kTweenBeforeStart = -std::numeric_limits<double>::infinity();

struct TweenEngine::Element {
    double start = 0;            ///< seconds from the sequence's start
    double duration = 0;         ///< the child's delay plus all its loops; 0 for callbacks
    std::uint32_t child = kNone; ///< record of the tween or sequence, kNone for a callback
    TweenCallback callback;
};

/// What a running tween does not read on every update.
struct TweenEngine::RecordData {
    float end[4] = {};
    float shift = 0; ///< whole runs added by incremental ancestors
    std::uint32_t parent = kNone;
    int shiftLoop = 0; ///< sequences: current loop when incremental
    int assetKey = -1;
    RotateMode rotateMode = RotateMode::Fast;
    bool hasFrom = false;
    bool richText = true;
    std::function<float()> getter;
    TweenCallback onComplete;
    TweenCallback onKill;
    std::string id;
    std::shared_ptr<void> asset;
    const TweenAccessor* accessor = nullptr;
    std::string textFrom;
    std::string textTo;
    std::string textShown;
    std::size_t lastTyped = static_cast<std::size_t>(-1);
    std::vector<Element> elements;
    double lastStart = 0;             ///< sequences: where the last element went (for Join)
    double sleptAt = 0;               ///< the engine's clock the sleeping record's time stands at
    bool asleep = false;              ///< SleepTarget's: held by `paused`, so the updates skip it at no cost
    bool pausedAsleep = false;        ///< paused by a caller while asleep (kept for when it wakes)
    std::uint32_t prevOfSlot = kNone; ///< records naming an object in the same slot
    std::uint32_t nextOfSlot = kNone;
};

/// What every update reads, packed into 128 bytes.
struct TweenEngine::Record {
    std::uint32_t generation = 0; ///< 0 while pooled
    TweenProperty property = TweenProperty::Float;
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    std::int8_t axis = -1;
    bool alive = false;
    bool isSequence = false;
    bool paused = false;
    bool started = false; ///< the first update reached it (top level)
    bool entered = false; ///< it has moved at least once (captured, for tweens)
    bool done = false;    ///< reached its end in the current pass
    bool nested = false;
    bool realTime = false;
    bool manual = false;
    bool hasTarget = false;
    bool pendingKill = false; ///< killed while it was being moved
    bool pendingComplete = false;
    std::uint8_t busy = 0;       ///< moves in progress on this record
    std::uint8_t inCallback = 0; ///< its OnComplete is running (it must not be replaced)
    bool shifted = false;        ///< data->shift is not 0
    int loops = 1;               ///< -1: for ever
    float duration = 0;          ///< one loop, seconds
    float invDuration = 0;       ///< 1 / duration (tweens), 0 for zero-length ones
    float delay = 0;
    double lastTime = kTweenBeforeStart; ///< local time of the last move, delay included
    float from[4] = {};
    float change[4] = {};
    ObjectId target;
    std::function<void(float)> setter;
    RecordData* data = nullptr; ///< the cold half, in the same chunk
};

struct TweenEngine::Chunk {
    Record records[kChunkSize];
    RecordData data[kChunkSize];
    Chunk() {
        for (std::uint32_t i = 0; i < kChunkSize; ++i)
            records[i].data = &data[i];
    }
};

inline TweenEngine::Record& TweenEngine::At(std::uint32_t index) const {
    return _chunks[index >> kChunkShift]->records[index & (kChunkSize - 1)];
}

/// Seconds of all loops (infinity for ever; a zero-length tween has no loops to repeat).
/// Float clocks add up short of a whole duration (60 x 1/60 s); this much counts as reached.
inline constexpr double kTweenTimeEpsilon = 1e-5;

/// How many whole changes one complete run adds: restart ends at its end, an even yoyo back
/// at its start, incremental loops add up.
[[nodiscard]] inline float NetRuns(LoopType type, int loops) {
    const int n = loops < 1 ? 1 : loops;
    switch (type) {
    case LoopType::Restart:
        return 1;
    case LoopType::Yoyo:
        return (n & 1) ? 1.0f : 0.0f;
    case LoopType::Incremental:
        return static_cast<float>(n);
    }
    return 1;
}

[[nodiscard]] inline double TotalDuration(int loops, float duration) {
    if (duration <= 0) return 0;
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(loops < 1 ? 1 : loops) * duration;
}

} // namespace engine
