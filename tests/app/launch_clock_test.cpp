// The launch time a launcher hands over: only a plain number of nanoseconds in the last minute counts.
#include <gtest/gtest.h>

#include "app/LaunchClock.h"

using stackrun::LaunchClock;

TEST(LaunchClock, OnlyARecentPastLaunchTimeIsBelieved) {
    const LaunchClock::TimePoint now{std::chrono::seconds(1000)};
    const struct {
        const char* text;
        std::optional<std::chrono::milliseconds> before; // how long before `now`, or refused
    } cases[] = {
        {"999500000000", std::chrono::milliseconds(500)},
        {"1000000000000", std::chrono::milliseconds(0)},
        {"940000000000", std::chrono::milliseconds(60'000)},
        {"939999999999", std::nullopt},  // older than a minute: inherited from another launch
        {"1000000000001", std::nullopt}, // in the future
        {"", std::nullopt},
        {"-5", std::nullopt},
        {"999500000000x", std::nullopt},
        {" 999500000000", std::nullopt},
        {"99999999999999999999999", std::nullopt}, // past 64 bits
    };
    for (const auto& c : cases) {
        const auto parsed = LaunchClock::ParseLaunchTime(c.text, now);
        ASSERT_EQ(parsed.has_value(), c.before.has_value()) << '"' << c.text << '"';
        if (parsed) {
            EXPECT_EQ(now - *parsed, *c.before) << c.text;
        }
    }
}
