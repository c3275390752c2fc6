// WindowProbe: whether a game window can be had at all: a display that answers, the window
// library, and a GL context on a hidden window of that display. A GL driver that cannot map its
// code (under a tight address-space limit) may abort the process that asks it, so where the
// process runs under such a limit the question is asked in a child process.
#pragma once

#include <cstdint>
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
    /// The least address space a window is tried in: below it a software GL driver runs out at
    /// random (LLVM's section memory: a segfault, an abort or a double free, in the probe or later
    /// in the game), so no window is tried and the game runs headless.
    static constexpr std::uint64_t MinWindowAddressSpace = 2ull << 30;
    /// Whether the address-space limit leaves room for a window (no limit does); false with `why`.
    [[nodiscard]] static bool RoomForWindow(std::string* why);
    /// Runs `executable --check-display` and reads its answer (its exit status and first error
    /// line; a child the driver aborted answers no, naming the signal).
    [[nodiscard]] static bool CanOpenWindowInChild(const std::filesystem::path& executable, std::string* why);
};

} // namespace engine
