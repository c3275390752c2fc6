#include "platform/app/StopSignals.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace engine {
namespace {

// The one state a signal handler may touch.
volatile std::sig_atomic_t gReceived = 0;

void OnStopSignal(int signal) {
    if (gReceived != 0) _exit(StopSignals::ExitStatus(signal)); // the second request: no clean-up
    gReceived = signal;
}

} // namespace

void StopSignals::Install() {
    // SDL reads its hints from the environment too; without this its own handlers replace ours
    // when video starts and turn the signal into a quit event nobody reads in headless runs.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignals::Received() {
    return static_cast<int>(gReceived);
}

} // namespace engine
