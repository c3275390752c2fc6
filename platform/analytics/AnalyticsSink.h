// AnalyticsSink: where analytics reports go (a file outbox, a recorder for tests and reports).
#pragma once

#include "platform/analytics/AnalyticsEvent.h"

namespace engine {

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    /// Delivers one stamped report; must not throw.
    virtual void Send(const AnalyticsEvent& event) = 0;
};

} // namespace engine
