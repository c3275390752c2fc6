// Analytics: static access to the current runtime's analytics service (see
// AnalyticsService.h). Without a service, reports are dropped: analytics is outside the game.
#pragma once

#include <string_view>

#include "platform/analytics/AnalyticsEvent.h"

namespace engine {

class Analytics {
public:
    /// The level number as decimal text ("1" for the first level).
    static void GameStarted(std::string_view levelNumber);
    static void GameFinished(bool won, double score);
    /// Any report (see AnalyticsService::Send).
    static void Send(AnalyticsEvent event);
};

} // namespace engine
