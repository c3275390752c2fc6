// RecordingAnalyticsSink: keeps every report it is sent, in order (tests, the app's --report).
#pragma once

#include <vector>

#include "platform/analytics/AnalyticsSink.h"

namespace engine {

class RecordingAnalyticsSink final : public AnalyticsSink {
public:
    void Send(const AnalyticsEvent& event) override { _events.push_back(event); }
    [[nodiscard]] const std::vector<AnalyticsEvent>& Events() const { return _events; }
    void Clear() { _events.clear(); }

private:
    std::vector<AnalyticsEvent> _events;
};

} // namespace engine
