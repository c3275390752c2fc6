// stackrun: the runner game. See app/Options.h for the command line.
#include <iostream>

#include "app/GameApp.h"
#include "app/Options.h"
#include "platform/app/StopSignals.h"

int main(int argc, char** argv) {
    engine::StopSignals::Install(); // first, so that no library installs its own before
    std::vector<std::string> args(argv + 1, argv + argc);
    const stackrun::ParseResult parsed = stackrun::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "stackrun: " << parsed.error << "\n";
        return 2;
    }
    return stackrun::RunGame(parsed.options, std::cout, std::cerr);
}
