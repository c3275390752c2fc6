// stackrun: the runner game. See app/Options.h for the command line.
#include <cstdlib>
#include <iostream>

#include "app/GameApp.h"
#include "app/LaunchClock.h"
#include "app/Options.h"
#include "platform/app/StopSignals.h"

int main(int argc, char** argv) {
    stackrun::LaunchClock::MarkProcessStart(); // before anything else takes time
    engine::StopSignals::Install();            // first, so that no library installs its own before
#ifdef __linux__
    // The game reads keys, never composed text: without a compose table Xlib's input method
    // opens at once instead of parsing the locale's (about 12 ms of a window's start). Set
    // before any thread runs, and only when the user chose no table of their own.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    // Without a session bus to name, D-Bus would try to start one for SDL's video (a fork of the
    // whole process and an exec of dbus-launch on the window's critical path, which stalls the
    // threads loading the GL driver meanwhile). The game needs no bus: SDL goes on without one.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    const stackrun::ParseResult parsed = stackrun::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "stackrun: " << parsed.error << "\n";
        return 2;
    }
    return stackrun::RunGame(parsed.options, std::cout, std::cerr);
}
