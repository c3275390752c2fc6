/*
 * Queues each report as a JSON line and writes the queue from the front, so lines reach the file
 * in the order they were sent. Send drives the loop, and WriteLine opens the file when needed and
 * tells whether the line got through. A line leaves the queue after a successful flush, or when a
 * failure finds the queue over its limit.
 */
#include "platform/analytics/JsonLinesAnalyticsSink.h"

#include "platform/core/Debug.h"
#include "platform/storage/DataFiles.h"
#include "platform/storage/JsonWriter.h"

namespace engine {

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::filesystem::path folder)
    : _folder(std::move(folder)) {}

std::string JsonLinesAnalyticsSink::ToLine(const AnalyticsEvent& event) {
    JsonWriter json;
    json.Field("time", event.timestamp);
    json.Field("session", event.session);
    json.Field("event", event.name);
    json.Key("properties");
    json.BeginObject();
    for (const auto& [key, value] : event.properties) {
        json.Key(key);
        std::visit([&](const auto& v) { json.WriteValue(v); }, value);
    }
    json.EndObject();
    return json.ToString();
}

bool JsonLinesAnalyticsSink::WriteLine(const std::string& line) {
    // Both the first write and the one after a failure come here. A new stream object drops the
    // old error state, and append mode keeps the lines already in the file.
    if (!_out.is_open() || !_out.good()) {
        _out = std::ofstream();
        if (!DataFiles::EnsureFolder(_folder).Ok()) return false;
        _out.open(File(), std::ios::binary | std::ios::app);
        if (!_out) return false;
    }
    _out << line << '\n';
    _out.flush();
    return _out.good();
}

void JsonLinesAnalyticsSink::Send(const AnalyticsEvent& event) {
    _pending.push_back(ToLine(event));
    while (!_pending.empty()) {
        if (!WriteLine(_pending.front())) {
            if (!_failing)
                Debug::LogError("analytics: cannot write to '" + File().string() +
                                "'; reports are kept and written with the next one");
            _failing = true;
            // A half-written line may be in the file; the next write starts on a fresh stream.
            _out.close();
            // The oldest lines go first: with 1001 waiting, one is dropped and 1000 stay.
            while (_pending.size() > PendingLimit)
                _pending.pop_front();
            return;
        }
        _pending.pop_front();
    }
    _failing = false;
}

} // namespace engine
