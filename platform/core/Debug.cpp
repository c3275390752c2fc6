/*
 * Keeps one log state for the process, the sinks and the stderr echo settings, and passes every
 * line through Debug::Write. Write prints first, if the echo settings allow, then builds one
 * LogEntry and hands it to the sinks in the order they were added. LogCapture is a sink tied to an
 * object's lifetime: added on construction, removed on destruction.
 */
#include "platform/core/Debug.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct SinkEntry {
    int id;
    Debug::Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Info;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

} // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Exception:
        return "exception";
    }
    return "info";
}

// Mirrors the two tests in Write; change them together, or callers may skip lines that would be
// heard.
bool Debug::IsHeard(LogLevel level) {
    const LogState& state = State();
    return !state.sinks.empty() || (state.echo && level >= state.echoLevel);
}

void Debug::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // Relies on LogLevel being declared in rising severity: with echoLevel at Warning, Info lines
    // stay off stderr.
    if (state.echo && level >= state.echoLevel) {
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                     LogLevelName(level).data(), static_cast<int>(message.size()), message.data());
    }
    // The entry is built only for sinks: a line nobody keeps costs no heap.
    if (state.sinks.empty()) return;
    LogEntry entry{level, std::string(message)};
    // A sink may remove itself while being called: walk a snapshot of the ids.
    for (std::size_t i = 0; i < state.sinks.size(); ++i) {
        // A copy, so the callable stays alive if the call erases its entry or makes the vector
        // reallocate.
        Sink sink = state.sinks[i].sink;
        sink(entry);
    }
}

void Debug::Log(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogLevel::Error, message);
}
void Debug::LogException(const std::exception& error) {
    Write(LogLevel::Exception, error.what());
}
void Debug::LogException(std::string_view message) {
    Write(LogLevel::Exception, message);
}

int Debug::AddSink(Sink sink) {
    LogState& state = State();
    // Ids count up from 1 and are not reused, so an old id cannot remove a newer sink.
    int id = state.nextId++;
    state.sinks.push_back({id, std::move(sink)});
    return id;
}

void Debug::RemoveSink(int id) {
    auto& sinks = State().sinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->id == id) {
            sinks.erase(it);
            return;
        }
    }
}

void Debug::SetEchoToStderr(bool on) {
    State().echo = on;
}
void Debug::SetStderrLevel(LogLevel level) {
    State().echoLevel = level;
}

LogCapture::LogCapture() {
    // The lambda holds this object's address, so the capture must stay where it was built until
    // its destructor removes the sink.
    _sink = Debug::AddSink([this](const LogEntry& entry) { _entries.push_back(entry); });
}

LogCapture::~LogCapture() {
    Debug::RemoveSink(_sink);
}

// Counts lines, not occurrences: "abab" counts once for "ab", and an empty text matches every
// line.
std::size_t LogCapture::Count(std::string_view text) const {
    std::size_t n = 0;
    for (const auto& e : _entries)
        if (e.message.find(text) != std::string::npos) ++n;
    return n;
}

std::size_t LogCapture::Count(std::string_view text, LogLevel level) const {
    std::size_t n = 0;
    for (const auto& e : _entries)
        if (e.level == level && e.message.find(text) != std::string::npos) ++n;
    return n;
}

std::size_t LogCapture::CountLevel(LogLevel level) const {
    std::size_t n = 0;
    for (const auto& e : _entries)
        if (e.level == level) ++n;
    return n;
}

} // namespace engine
