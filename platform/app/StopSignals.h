// StopSignals: SIGINT and SIGTERM as a request to stop the game cleanly. The first one sets a
// flag that the frame loop reads after its frame (so the run ends with its summary, report and
// saved progress); a second one ends the process at once, for a game that does not stop.
// SDL is told to leave these signals alone, so a window or a screenshot cannot take them over.
#pragma once

namespace engine {

class StopSignals {
public:
    /// Takes the signals for the rest of the process; call first in main, before any thread is
    /// started (the signals are blocked in the calling thread and in all it starts).
    static void Install();
    /// The signal that asked to stop (SIGINT, SIGTERM), or 0 while none has arrived.
    [[nodiscard]] static int Received();
    /// The exit status a run stopped by `signal` ends with (128 + the signal number).
    [[nodiscard]] static int ExitStatus(int signal) { return 128 + signal; }
};

} // namespace engine
