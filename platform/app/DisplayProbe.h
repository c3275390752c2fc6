// DisplayProbe: whether a display server answers, before a window is chosen. A DISPLAY or
// WAYLAND_DISPLAY variable alone proves nothing (a stale variable, a server that has gone);
// the probe connects to the server's socket and hangs up, without any windowing library.
#pragma once

#include <string>

namespace engine {

class DisplayProbe {
public:
    /// True when WAYLAND_DISPLAY or DISPLAY names a server that accepts a connection. When a
    /// variable is set but nothing answers, `why` says which and why (for one log line).
    [[nodiscard]] static bool Answers(std::string* why = nullptr);
    /// Whether either variable is set at all.
    [[nodiscard]] static bool Named();
};

} // namespace engine
