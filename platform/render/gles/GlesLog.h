// GlesLog: where the GLES backend's messages go. On the thread that runs the game they go to the
// engine log at once; a thread that builds a context and backend for the game (so that the
// game need not wait for the driver) holds a GlesLogCapture, and the game logs what it caught
// when it takes the backend over. The engine log itself belongs to the game's thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Debug.h"

namespace engine {

/// Logs `message`, or keeps it for the capture this thread holds.
void GlesLog(LogLevel level, std::string message);

class GlesLogCapture {
public:
    using Entries = std::vector<std::pair<LogLevel, std::string>>;
    /// Catches this thread's GlesLog messages while it lives (captures do not nest).
    GlesLogCapture();
    ~GlesLogCapture();
    GlesLogCapture(const GlesLogCapture&) = delete;
    GlesLogCapture& operator=(const GlesLogCapture&) = delete;

    /// The messages caught so far, oldest first.
    [[nodiscard]] Entries Take() { return std::exchange(_entries, {}); }
    /// Writes `entries` to the engine log (on the game's thread).
    static void Replay(const Entries& entries);

private:
    friend void GlesLog(LogLevel level, std::string message);
    Entries _entries;
};

} // namespace engine
