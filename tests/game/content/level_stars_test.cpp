// The stars a won run earns: by the share caught (the hole) and by the time against a par (the
// course), at and around each threshold and for figures no run should produce.
#include <gtest/gtest.h>

#include <limits>

#include "content/common/LevelStars.h"

namespace {

TEST(LevelStars, TheShareCaughtEarnsOneToThreeStars) {
    struct Case {
        int got, of, stars;
    } const cases[] = {
        {97, 97, 3}, {88, 97, 3}, {87, 97, 2},  {83, 97, 2},
        {82, 97, 1}, {0, 97, 1},  {120, 97, 3}, // a catch counted twice never goes past all
        {-4, 97, 1}, {0, 0, 3},                 // a level with nothing to catch misses nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(content::StarsForShare(c.got, c.of), c.stars) << c.got << " of " << c.of;
}

TEST(LevelStars, TheTimeAgainstTheParEarnsOneToThreeStars) {
    struct Case {
        float seconds, par;
        int stars;
    } const cases[] = {
        {17.6f, 22, 3},
        {22, 22, 3},
        {22.1f, 22, 2},
        {27.5f, 22, 2},
        {27.6f, 22, 1},
        {300, 22, 1},
        {std::numeric_limits<float>::infinity(), 22, 1},
        {std::numeric_limits<float>::quiet_NaN(), 22, 1},
        {10, 0, 1}, // no par to beat
    };
    for (const Case& c : cases)
        EXPECT_EQ(content::StarsForTime(c.seconds, c.par), c.stars) << c.seconds << " against " << c.par;
}

} // namespace
