// The report's frame times: exact percentiles over the histogram, the maximum, and the frames
// over a millisecond counted only after the start-up frames, and the slowest frame after the first.
#include <gtest/gtest.h>

#include "app/FrameTimes.h"

TEST(FrameTimes, PercentilesMaximaAndSlowFramesAfterTheStart) {
    stackrun::FrameTimes times;
    EXPECT_EQ(times.Summary().p50Us, 0.0) << "nothing measured";
    times.Add(90'000); // the first frame: compiles and uploads
    EXPECT_EQ(times.Summary().maxAfterFirstUs, 0.0);
    for (int i = 0; i < 9; ++i)
        times.Add(5000); // start-up frames: slow, not counted as spikes
    for (int i = 0; i < 1970; ++i)
        times.Add(100.4);
    for (int i = 0; i < 18; ++i)
        times.Add(900);
    times.Add(80'000); // past the buckets: the maximum still exact
    times.Add(1500);
    const auto s = times.Summary();
    EXPECT_EQ(s.p50Us, 100);
    EXPECT_EQ(s.p99Us, 900);
    EXPECT_EQ(s.maxUs, 90'000);
    EXPECT_EQ(s.maxAfterFirstUs, 80'000);
    EXPECT_EQ(s.overMs, 2);
    EXPECT_EQ(times.Count(), 2000u);
}
