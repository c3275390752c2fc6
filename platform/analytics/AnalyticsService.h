// AnalyticsService: the game's analytics reports: a game-started report carrying the level
// number as decimal text, and a game-finished report carrying the won flag and the score.
//
// A runtime service (Analytics is its static facade). It stamps each report with the UTC time
// and a session id (random per service, drawn outside the game's seeded generator so reports
// never change a run) and hands it to every sink, in the order they were added. The sinks are
// owned by the service. The two game reports are filled into one event kept by the service,
// so a report allocates nothing once the service is built. Reports as sent:
//   "game_started"  {"level": "<level number text>"}
//   "game_finished" {"won": <bool>, "score": <number>}
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/analytics/AnalyticsSink.h"

namespace engine {

class Runtime;

class AnalyticsService {
public:
    static constexpr const char* GameStartedEvent = "game_started";
    static constexpr const char* GameFinishedEvent = "game_finished";

    /// Registers itself as `runtime`'s analytics service; an empty `sessionId` draws one.
    explicit AnalyticsService(Runtime& runtime, std::string sessionId = {});
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    /// Adds a sink that the service owns; the reference stays valid while the service lives.
    template <class S, class... Args>
    S& AddSink(Args&&... args) {
        auto sink = std::make_unique<S>(std::forward<Args>(args)...);
        S& result = *sink;
        _sinks.push_back(std::move(sink));
        return result;
    }

    /// `levelNumber` as the game shows it, in decimal ("1" for the first level).
    void GameStarted(std::string_view levelNumber);
    /// The run's outcome and its score.
    void GameFinished(bool won, double score);
    /// Any report; the time and session are filled in.
    void Send(AnalyticsEvent event);

    /// 32 hex digits, fixed for the service's life.
    [[nodiscard]] const std::string& SessionId() const { return _session; }
    /// Reports sent since the service started.
    [[nodiscard]] std::size_t SentCount() const { return _sent; }

private:
    void Deliver(AnalyticsEvent& event);

    Runtime& _runtime;
    std::string _session;
    AnalyticsEvent _report; // refilled by each game report
    std::vector<std::unique_ptr<AnalyticsSink>> _sinks;
    std::size_t _sent = 0;
};

} // namespace engine
