// WindowProbe: whether a game window can be had at all: a display that answers, the window
// library, and a GL context on a hidden window of that display. A GL driver that cannot map its
// code (under a tight address-space limit) may abort the process that asks it, so where the
// process runs under such a limit the question is asked in a child process.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class WindowProbe {
public:
    /// The environment variable that makes `--check-display` in a child try in its own process.
    static constexpr const char* ChildVariable = "STACKRUN_WINDOW_PROBE_CHILD";

    /// Whether the window library can be opened; false with `why` saying why not.
    [[nodiscard]] static bool LibraryLoads(std::string* why);
    /// Tries, in this process; false with `why` saying which step failed.
    [[nodiscard]] static bool CanOpenWindow(std::string* why);
    /// Whether this process runs under an address-space limit (RLIMIT_AS).
    [[nodiscard]] static bool AddressSpaceLimited();
    /// Runs `executable --check-display` and reads its answer (its exit status and first error
    /// line; a child the driver aborted answers no, naming the signal).
    [[nodiscard]] static bool CanOpenWindowInChild(const std::filesystem::path& executable, std::string* why);
};

} // namespace engine
