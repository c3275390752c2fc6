// LaunchClock: when the process started, on the steady clock, so that the report can say how long
// the start took up to the first frame. A launcher that measures (scripts/bench-startup) hands its
// launch time over in STACKRUN_LAUNCH_NS; otherwise the start is the moment main began. In a web
// page the start is the page's navigation start (the browser is the launcher).
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace stackrun {

inline constexpr const char* LaunchVariable = "STACKRUN_LAUNCH_NS";

class LaunchClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    /// Called first thing in main: fixes the start (the launcher's time when it gave a usable one).
    static void MarkProcessStart();
    /// The start fixed by MarkProcessStart, or the first call's moment when it was not called.
    [[nodiscard]] static TimePoint ProcessStart();
    /// Whether the start is the launcher's (true) or main's.
    [[nodiscard]] static bool FromLauncher();
    /// The start for log lines: "the start of main", "the start of the launch", ...
    [[nodiscard]] static const char* StartName();

    /// A launcher's value: CLOCK_MONOTONIC nanoseconds, digits only, no later than `now` and at
    /// most a minute before it (an older one was inherited from somewhere else); nullopt otherwise.
    [[nodiscard]] static std::optional<TimePoint> ParseLaunchTime(std::string_view text, TimePoint now);
};

} // namespace stackrun
