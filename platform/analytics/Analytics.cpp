/*
 * Forwards each static report to the analytics service of the current runtime, which is looked up
 * again on every call so that no pointer outlives a change of runtime; with no runtime or no
 * service, the call does nothing.
 */
#include "platform/analytics/Analytics.h"

#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Runtime.h"

namespace engine {

namespace {
AnalyticsService* Service() {
    Runtime* runtime = Runtime::CurrentOrNull();
    return runtime ? runtime->GetService<AnalyticsService>() : nullptr;
}
} // namespace

void Analytics::GameStarted(std::string_view levelNumber) {
    if (AnalyticsService* service = Service()) service->GameStarted(levelNumber);
}

void Analytics::GameFinished(bool won, double score) {
    if (AnalyticsService* service = Service()) service->GameFinished(won, score);
}

void Analytics::Send(AnalyticsEvent event) {
    if (AnalyticsService* service = Service()) service->Send(std::move(event));
}

} // namespace engine
