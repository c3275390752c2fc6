#include "platform/analytics/AnalyticsService.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

#include "platform/core/Runtime.h"

namespace engine {

namespace {

std::string NewSessionId() {
    std::random_device device;
    char text[33];
    for (int i = 0; i < 4; ++i)
        std::snprintf(text + static_cast<std::ptrdiff_t>(8) * i, 9, "%08x", static_cast<unsigned>(device()));
    return text;
}

std::string UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
    return text;
}

} // namespace

AnalyticsService::AnalyticsService(Runtime& runtime, std::string sessionId)
    : _runtime(runtime)
    , _session(sessionId.empty() ? NewSessionId() : std::move(sessionId)) {
    _runtime.SetService<AnalyticsService>(this);
}

AnalyticsService::~AnalyticsService() {
    if (_runtime.GetService<AnalyticsService>() == this) _runtime.SetService<AnalyticsService>(nullptr);
}

void AnalyticsService::GameStarted(std::string_view levelNumber) {
    Send({GameStartedEvent, {{"level", std::string(levelNumber)}}, {}, {}});
}

void AnalyticsService::GameFinished(bool won, double score) {
    Send({GameFinishedEvent, {{"won", won}, {"score", score}}, {}, {}});
}

void AnalyticsService::Send(AnalyticsEvent event) {
    event.timestamp = UtcNow();
    event.session = _session;
    ++_sent;
    for (auto& sink : _sinks)
        sink->Send(event);
}

} // namespace engine
