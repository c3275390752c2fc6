#include "platform/app/StopSignals.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace engine {
namespace {

std::atomic<int> gReceived{0};

// The signals are taken by one thread of their own with sigwait, never by a handler that could
// interrupt any thread anywhere (inside the GL driver or the allocator).
void WaitForStopSignals(sigset_t set) {
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0) continue;
        if (gReceived.exchange(signal) != 0)
            _exit(StopSignals::ExitStatus(signal)); // the second: no clean-up
    }
}

} // namespace

void StopSignals::Install() {
    // SDL reads its hints from the environment too; without this its own handlers replace the
    // default and turn the signal into a quit event nobody reads in headless runs.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    // Blocked here, before any other thread exists, so every later thread inherits the block.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(WaitForStopSignals, set).detach();
}

int StopSignals::Received() {
    return gReceived.load(std::memory_order_relaxed);
}

} // namespace engine
