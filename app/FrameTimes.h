// FrameTimes: the game's own frame times over a whole run, in a fixed histogram (1 us buckets up
// to 50 ms, then one overflow bucket), so that a run of any length keeps the same memory and a
// user sees a spike in the report without a profiler.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/storage/JsonRecord.h"

namespace stackrun {

#define FRAME_TIMES_FIELDS(FIELD)                                                                            \
    FIELD(double, p50Us, 0)                                                                                  \
    FIELD(double, p99Us, 0)                                                                                  \
    FIELD(double, maxUs, 0)                                                                                  \
    FIELD(double, maxAfterFirstUs, 0) /* the slowest frame but the first (which compiles and uploads) */     \
    FIELD(int, overMs, 0)             /* frames over 1 ms, after the first ten (start-up frames do more) */  \
    /* from the process's start to the end of the first frame (in a window, of its present) */               \
    FIELD(double, startToFirstFrameUs, 0)                                                                    \
    FIELD(std::string, startMeasuredFrom, {}) /* "launcher" (its launch time handed over) or "main" */

struct FrameTimesReport {
    ENGINE_JSON_RECORD(FRAME_TIMES_FIELDS)
};

class FrameTimes {
public:
    static constexpr int BucketCount = 50'000; ///< microseconds with a bucket of their own
    static constexpr int WarmUpFrames = 10;

    /// One frame's game time, microseconds.
    void Add(double microseconds);
    [[nodiscard]] FrameTimesReport Summary() const;
    [[nodiscard]] std::uint64_t Count() const { return _count; }

private:
    [[nodiscard]] double Percentile(double fraction) const;

    std::array<std::uint32_t, BucketCount + 1> _buckets{}; // the last one holds everything longer
    std::uint64_t _count = 0;
    double _max = 0;
    double _maxAfterFirst = 0;
    int _overMs = 0;
};

} // namespace stackrun
