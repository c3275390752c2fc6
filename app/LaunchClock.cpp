#include "app/LaunchClock.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace stackrun {
namespace {

struct Start {
    LaunchClock::TimePoint at;
    bool fromLauncher = false;
};

Start ReadStart() {
#ifdef __EMSCRIPTEN__
    // A page's steady clock is performance.now(): it counts from the page's navigation start,
    // which is the launch a player waits from (the download included).
    return {LaunchClock::TimePoint{}, true};
#else
    const auto now = std::chrono::steady_clock::now();
    if (const char* text = std::getenv(LaunchVariable))
        if (const auto launched = LaunchClock::ParseLaunchTime(text, now)) return {*launched, true};
    return {now, false};
#endif
}

const Start& TheStart() {
    static const Start start = ReadStart();
    return start;
}

} // namespace

void LaunchClock::MarkProcessStart() {
    (void)TheStart();
}

LaunchClock::TimePoint LaunchClock::ProcessStart() {
    return TheStart().at;
}

bool LaunchClock::FromLauncher() {
    return TheStart().fromLauncher;
}

const char* LaunchClock::StartName() {
#ifdef __EMSCRIPTEN__
    return "the page's navigation start";
#else
    return FromLauncher() ? "the start of the launch" : "the start of main";
#endif
}

std::optional<LaunchClock::TimePoint> LaunchClock::ParseLaunchTime(std::string_view text, TimePoint now) {
    std::uint64_t ns = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ns);
    // Trailing characters are refused: "12ms" parses as 12 but leaves the end pointer short of the
    // text's end.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    // The steady clock is CLOCK_MONOTONIC on Linux, the clock a launcher's monotonic time reads.
    const auto nowNs = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
    if (nowNs < 0 || ns > static_cast<std::uint64_t>(nowNs)) return std::nullopt;
    // The check above guarantees ns <= nowNs, so this unsigned subtraction cannot wrap.
    if (static_cast<std::uint64_t>(nowNs) - ns > std::uint64_t{60'000'000'000}) return std::nullopt;
    return TimePoint(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::nanoseconds(static_cast<std::int64_t>(ns))));
}

} // namespace stackrun
