// FrameTimes: the game's own frame times over a whole run, in a fixed histogram (1 us buckets up
// to 50 ms, then one overflow bucket), so that a run of any length keeps the same memory and a
// user sees a spike in the report without a profiler.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace stackrun {

struct FrameTimesReport {
    double p50Us = 0;
    double p99Us = 0;
    double maxUs = 0;
    double maxAfterFirstUs = 0; ///< the slowest frame but the first (which compiles and uploads)
    int overMs = 0;             ///< frames over 1 ms, after the first ten (start-up frames do more once)
    /// From the process's start to the end of the first frame (in a window, of its present).
    double startToFirstFrameUs = 0;
    std::string startMeasuredFrom; ///< "launcher" (its launch time handed over) or "main"

    template <class Json>
    void JsonFields(Json& json) {
        json.Field("p50Us", p50Us);
        json.Field("p99Us", p99Us);
        json.Field("maxUs", maxUs);
        json.Field("maxAfterFirstUs", maxAfterFirstUs);
        json.Field("overMs", overMs);
        json.Field("startToFirstFrameUs", startToFirstFrameUs);
        json.Field("startMeasuredFrom", startMeasuredFrom);
    }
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
