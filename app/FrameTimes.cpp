/*
 * Counts frame times in one-microsecond buckets and reads percentiles back by walking them from
 * the shortest up.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace stackrun {

void FrameTimes::Add(double microseconds) {
    const double us = std::max(0.0, microseconds);
    // 250.7 lands in bucket 250; 50,000 and longer share the last bucket.
    const auto bucket = static_cast<std::size_t>(std::min<double>(std::floor(us), BucketCount));
    ++_buckets[bucket];
    // _count is still the number of earlier frames here, so the eleventh frame is the first that
    // can count.
    if (_count >= WarmUpFrames && us > 1000.0) ++_overMs;
    if (_count >= 1) _maxAfterFirst = std::max(_maxAfterFirst, us);
    ++_count;
    _max = std::max(_max, us);
}

double FrameTimes::Percentile(double fraction) const {
    if (_count == 0) return 0;
    // The median of 5 frames has rank ceil(2.5) = 3, the third shortest.
    const auto rank = static_cast<std::uint64_t>(std::ceil(fraction * static_cast<double>(_count)));
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < _buckets.size(); ++i) {
        seen += _buckets[i];
        if (seen >= std::max<std::uint64_t>(rank, 1)) return i < BucketCount ? static_cast<double>(i) : _max;
    }
    return _max;
}

FrameTimesReport FrameTimes::Summary() const {
    return {.p50Us = Percentile(0.5),
            .p99Us = Percentile(0.99),
            .maxUs = _max,
            .maxAfterFirstUs = _maxAfterFirst,
            .overMs = _overMs};
}

} // namespace stackrun
