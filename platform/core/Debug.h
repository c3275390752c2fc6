// Debug: the engine's log.
//
// Every line goes to the installed sinks in order; by default one sink echoes to stderr.
// Tests install a LogCapture to read what was logged. Levels follow the game's needs:
// information, warning, error and logged exception (an error that carries an exception's
// message; the frame loop logs escaped exceptions this way and carries on).
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

/// One logged line.
struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
};

/// Text of a level as printed by the stderr sink ("info", "warning", "error", "exception").
[[nodiscard]] std::string_view LogLevelName(LogLevel level);

class Debug {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    /// Logs an exception's message at the exception level.
    static void LogException(const std::exception& error);
    static void LogException(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
    /// Whether a line at `level` reaches a sink or stderr; callers that build a line from
    /// parts check it first so a line nobody reads is never formatted.
    [[nodiscard]] static bool IsHeard(LogLevel level);

    /// Adds a sink; returns its id for RemoveSink. Sinks live for the process unless removed.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    /// The built-in stderr echo (on by default; headless tools and tests may turn it off).
    static void SetEchoToStderr(bool on);
    /// Only lines at or above this level reach stderr (others still reach sinks).
    static void SetStderrLevel(LogLevel level);
};

/// Collects every line logged while it lives (RAII; for tests and reports).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const std::vector<LogEntry>& Entries() const { return _entries; }
    /// Number of lines whose message contains `text` (any level, or the given one).
    [[nodiscard]] std::size_t Count(std::string_view text) const;
    [[nodiscard]] std::size_t Count(std::string_view text, LogLevel level) const;
    [[nodiscard]] std::size_t CountLevel(LogLevel level) const;
    [[nodiscard]] bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear() { _entries.clear(); }

private:
    int _sink = -1;
    std::vector<LogEntry> _entries;
};

} // namespace engine
