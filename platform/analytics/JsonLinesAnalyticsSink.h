// JsonLinesAnalyticsSink: the analytics outbox, one JSON object per line appended to
// "analytics.jsonl" in a folder (the persistent data folder), flushed after every report:
//   {"time":"2025-01-01T12:00:00.123Z","session":"3f..","event":"game_started","properties":{"level":"1"}}
// A line that cannot be written (folder missing, disk full) is logged once per run of
// failures and kept, up to PendingLimit lines, to be written before the next report.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/analytics/AnalyticsSink.h"

namespace engine {

class JsonLinesAnalyticsSink final : public AnalyticsSink {
public:
    static constexpr const char* FileName = "analytics.jsonl";
    static constexpr std::size_t PendingLimit = 1000;

    /// Appends to FileName in `folder` (created when missing, at the first report).
    explicit JsonLinesAnalyticsSink(std::filesystem::path folder);

    void Send(const AnalyticsEvent& event) override;

    [[nodiscard]] std::filesystem::path File() const { return _folder / FileName; }
    /// Lines not yet written.
    [[nodiscard]] std::size_t PendingCount() const { return _pending.size(); }

    /// The report as one line of JSON (without the newline).
    [[nodiscard]] static std::string ToLine(const AnalyticsEvent& event);

private:
    bool WriteLine(const std::string& line);

    std::filesystem::path _folder;
    std::ofstream _out;
    std::deque<std::string> _pending;
    bool _failing = false;
};

} // namespace engine
