// Options: the command line of the game executable.
//
//   stackrun [--headless] [--frames N] [--seed N] [--data-dir DIR] [--levels DIR] [--level N]
//            [--scene NAME] [--autoplay [--policy bot|none|random]] [--script FILE] [--record FILE]
//            [--watch] [--screenshot FILE --at-frame N]...
//            [--report FILE] [--audio-out FILE.wav] [--assets DIR] [--mute] [--no-pictures] [--help]
//
// Parsing never exits: it returns an error line for the caller to print (exit status 2).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/common/SceneBot.h"

namespace stackrun {

struct ScreenshotRequest {
    std::string file;
    int frame = 0;
};

struct Options {
    bool headless = false;
    std::optional<int> frames; ///< frames to run; none = until quit (windowed) or the run ends
    std::uint32_t seed = 1;
    std::string dataDir;   ///< empty = the per-user default folder
    std::string levelsDir; ///< empty = the shipped level images
    int startLevel = 0;    ///< 1-based level to play first (kept as the progress); 0 = as saved
    std::string assetsDir; ///< empty = found beside the executable (see Assets.h)
    std::string scene;     ///< empty: the build's first scene (content::Modules())
    bool autoplay = false;
    content::BotPolicy policy = content::BotPolicy::Bot; ///< who plays an autoplay run
    std::string scriptFile;
    std::string recordFile; ///< the session's input written here as a script; empty = none
    bool watch = false;     ///< level files changed on disk are read again at the next reset
    std::vector<ScreenshotRequest> screenshots;
    std::string reportFile;
    std::string audioOut; ///< the mix written as a WAV at the end; empty = none
    bool mute = false;
    bool runPictures = true; ///< an autoplay picture two seconds into each run (--no-pictures: none)
    bool help = false;
    bool checkDisplay = false; ///< only say (by the exit status) whether a display answers
};

struct ParseResult {
    Options options;
    std::string error; ///< one line; empty when the command line is valid
};

/// Parses argv[1..]; files named by --script and --levels must exist.
[[nodiscard]] ParseResult ParseOptions(const std::vector<std::string>& args);
[[nodiscard]] std::string UsageText();

} // namespace stackrun
