/*
 * Fills in, stamps and hands out analytics reports. The two game reports overwrite the one event
 * kept by the service, while Send works on its own by-value event. Both paths end in Deliver,
 * which writes the time and session, counts the report and passes it to the sinks.
 */
#include "platform/analytics/AnalyticsService.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <string_view>

#include "platform/core/Runtime.h"

namespace engine {

namespace {

std::string NewSessionId() {
    std::random_device device;
    char text[33];
    // Each draw writes eight hex digits at offset 8 * i. The size of 9 makes room for the
    // terminator, which the next draw overwrites; the last one lands in text[32].
    for (int i = 0; i < 4; ++i)
        std::snprintf(text + static_cast<std::ptrdiff_t>(8) * i, 9, "%08x", static_cast<unsigned>(device()));
    return text;
}

void WriteUtcNow(std::string& out) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Keeps only the part below a second: 1735732800123 ms since the epoch leaves 123, printed as
    // ".123Z".
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
    out.assign(text); // into the string's own room when it has some
}

// Sets `value` to `text`, reusing the string it already holds.
void AssignText(AnalyticsValue& value, std::string_view text) {
    // After a game-finished report the slot holds a bool, so a new string replaces it; after a
    // game-started report the held string is reused.
    if (auto* held = std::get_if<std::string>(&value))
        held->assign(text);
    else
        value = std::string(text);
}

} // namespace

AnalyticsService::AnalyticsService(Runtime& runtime, std::string sessionId)
    : _runtime(runtime)
    , _session(sessionId.empty() ? NewSessionId() : std::move(sessionId)) {
    _runtime.SetService<AnalyticsService>(this);
    _report.properties.reserve(AnalyticsPropertyRoom);
    _report.timestamp.reserve(AnalyticsTextRoom);
    _report.session = _session;
}

AnalyticsService::~AnalyticsService() {
    // Another service may have registered on the runtime since, and its entry must stay.
    if (_runtime.GetService<AnalyticsService>() == this) _runtime.SetService<AnalyticsService>(nullptr);
}

void AnalyticsService::GameStarted(std::string_view levelNumber) {
    _report.name = GameStartedEvent;
    _report.properties.resize(1);
    _report.properties[0].first = "level";
    AssignText(_report.properties[0].second, levelNumber);
    Deliver(_report);
}

void AnalyticsService::GameFinished(bool won, double score) {
    _report.name = GameFinishedEvent;
    _report.properties.resize(2);
    _report.properties[0] = {"won", won};
    _report.properties[1] = {"score", score};
    Deliver(_report);
}

void AnalyticsService::Send(AnalyticsEvent event) {
    Deliver(event);
}

void AnalyticsService::Deliver(AnalyticsEvent& event) {
    WriteUtcNow(event.timestamp);
    event.session = _session;
    ++_sent;
    for (auto& sink : _sinks)
        sink->Send(event);
}

} // namespace engine
