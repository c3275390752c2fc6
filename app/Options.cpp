/*
 * Turns the command line into an Options value or a one-line error, and builds the help text.
 * ParseOptions walks the arguments once from left to right; the first problem found ends the walk,
 * and every message leaves through the one fail lambda. Numbers go through ParseInt with a range,
 * and the paths of --levels and --script go through PathProblem while parsing. What depends on two
 * options is checked as the walk goes or after it, because --frames may stand before or after the
 * screenshots it limits. UsageText prints bounds from the same limits constants the parser checks
 * against.
 */
#include "app/Options.h"

#include <charconv>
#include <filesystem>

#include "game/common/Limits.h"

namespace stackrun {
namespace {

// What is wrong with `path` as a folder (`wantFolder`) or a file; empty when it will do.
std::string PathProblem(const std::string& path, bool wantFolder) {
    // The error_code overload reports a failed lookup through the status instead of throwing.
    // Links are followed, so a link to a folder counts as a folder and a dangling link as missing.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status))
        return "no such " + std::string(wantFolder ? "folder" : "file") + ": " + path;
    if (wantFolder && !std::filesystem::is_directory(status)) return path + " is a file, not a folder";
    if (!wantFolder && std::filesystem::is_directory(status)) return path + " is a folder, not a file";
    // Neither missing nor a folder can still mean a pipe or a device, which is refused too.
    if (!wantFolder && !std::filesystem::is_regular_file(status)) return path + " is not a regular file";
    return {};
}

// True only when the whole text is one decimal number within min and max, both included.
// from_chars skips no blanks and takes no plus sign, so " 5" and "+5" fail; "5x" fails because ptr
// stops before the end, and a number too big for long long sets ec. An out-of-range number is
// still stored in `out`, so callers use it only after true.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && out >= min && out <= max;
}

} // namespace

std::string UsageText() {
    const std::string frames = std::to_string(limits::Frames), seed = std::to_string(limits::Seed);
    // Adjacent literals join at compile time, and each + needs a std::string on one side. When
    // adding a number, keep it between two literal blocks as here, since two literals cannot be
    // added.
    return "usage: stackrun [--headless] [--frames N] [--seed N] [--data-dir DIR] [--levels DIR]\n"
           "                [--level N] [--scene NAME] [--autoplay] [--policy P] [--script FILE] [--record "
           "FILE]\n"
           "                [--watch] [--screenshot FILE --at-frame N]...\n"
           "                [--report FILE] [--audio-out FILE.wav] [--assets DIR] [--mute] [--no-pictures]\n"
           "                [--help]\n"
           "  --headless          no window: fixed 1/60 s frames (the default when there is no display)\n"
           "  --frames N          stop after N frames (0 to " +
           frames +
           ")\n"
           "  --seed N            seed of the game's random numbers (0 to " +
           seed +
           ", default 1)\n"
           "  --data-dir DIR      where progress is saved (default $XDG_DATA_HOME/stackrun)\n"
           "  --levels DIR        play the level images in DIR, in file-name order\n"
           "  --level N           start at level N (1 to " +
           std::to_string(limits::Level) +
           "; saved as the progress)\n"
           "  --scene NAME        scene to load (default: the first game of the build)\n"
           "  --autoplay          a bot taps and steers\n"
           "  --policy P          who plays an autoplay run: bot (the default), none (taps, never\n"
           "                      steers) or random (drags at moments drawn from the seed)\n"
           "  --script FILE       timed taps, drags and keys (at FRAME tap|press|release|drag|key ...),\n"
           "                      or a recording, which plays its session again\n"
           "  --record FILE       write the session's input (and seed, scene, level) as a script\n"
           "  --watch             with --levels: a level file changed on disk is laid out again\n"
           "                      at the next reset\n"
           "  --screenshot FILE   write a PNG of frame N (with --at-frame N, 0 to " +
           frames +
           "; repeatable)\n"
           "  --report FILE       write a JSON report of the final state\n"
           "  --audio-out FILE    write the session's mix as a 16-bit PCM WAV (the same with or\n"
           "                      without a sound device)\n"
           "  --assets DIR        the shipped assets (default: $STACKRUN_ASSETS, or share/stackrun\n"
           "                      beside the executable's folder)\n"
           "  --mute              no sound device\n"
           "  --no-pictures       autoplay takes no picture of each run\n"
           "  --check-display     exit 0 when a display answers, 1 (saying why) when none does\n"
           "  --help              this text\n" +
           limits::LevelLimitsText();
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    // Returns a copy of the result with the options read so far still in it, so a caller has to
    // look at `error` before using them.
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    // The file of a --screenshot still waiting for its --at-frame. Other options may stand between
    // the two.
    std::optional<std::string> pendingShot;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A following option is never taken as a value ("--report --headless" lacks its file).
        auto value = [&](std::string& out) {
            // Only a leading "--" marks an option, so "-5" is taken as a value and left to the
            // range check. An empty argument also counts as a value, which is why the text options
            // test for empty themselves.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            // Moves the loop's index past the value, so it is not read again as an option; `a`
            // still refers to the option itself.
            out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after --help, so a bad option later in the line still gives an
            // error.
            o.help = true;
        } else if (a == "--no-pictures") {
            o.runPictures = false;
        } else if (a == "--check-display") {
            o.checkDisplay = true;
        } else if (a == "--frames") {
            if (!value(v) || !ParseInt(v, 0, limits::Frames, n))
                return fail("--frames needs a whole number of frames, at most " +
                            std::to_string(limits::Frames));
            // Narrowed only after the range check, which relies on limits::Frames fitting an int.
            // The stored 0 differs from no --frames at all, which leaves the optional empty.
            o.frames = static_cast<int>(n);
        } else if (a == "--policy") {
            // A missing value and an unknown name both end as nullopt and share one message.
            const auto policy = value(v) ? content::ParsePolicy(v) : std::nullopt;
            if (!policy) return fail("--policy needs bot, none or random");
            o.policy = *policy;
        } else if (a == "--seed") {
            if (!value(v) || !ParseInt(v, 0, limits::Seed, n))
                return fail("--seed needs a whole number from 0 to " + std::to_string(limits::Seed));
            o.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (a == "--levels") {
            if (!value(o.levelsDir) || o.levelsDir.empty()) return fail("--levels needs a folder");
            if (auto problem = PathProblem(o.levelsDir, true); !problem.empty())
                return fail("--levels: " + problem);
        } else if (a == "--level") {
            // The lowest level is 1 because a startLevel of 0 means "as saved"; --level 0 is
            // therefore refused.
            if (!value(v) || !ParseInt(v, 1, limits::Level, n))
                return fail("--level needs a level number from 1 to " + std::to_string(limits::Level));
            o.startLevel = static_cast<int>(n);
        } else if (a == "--assets") {
            if (!value(o.assetsDir) || o.assetsDir.empty()) return fail("--assets needs a folder");
        } else if (a == "--scene") {
            if (!value(o.scene) || o.scene.empty()) return fail("--scene needs a scene name");
        } else if (a == "--script") {
            if (!value(o.scriptFile) || o.scriptFile.empty()) return fail("--script needs a file");
            if (auto problem = PathProblem(o.scriptFile, false); !problem.empty())
                return fail("--script: " + problem);
        } else if (a == "--record") {
            // An output path is not looked up here, as the file need not exist yet; only an empty
            // or missing name is refused.
            if (!value(o.recordFile) || o.recordFile.empty()) return fail("--record needs a file");
        } else if (a == "--watch") {
            o.watch = true;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file");
            // A second --screenshot before the first got its frame would drop the first file, so
            // it is an error.
            if (pendingShot) return fail("--screenshot " + *pendingShot + " has no --at-frame");
            pendingShot = v;
        } else if (a == "--at-frame") {
            if (!value(v) || !ParseInt(v, 0, limits::Frames, n))
                return fail("--at-frame needs a frame number, at most " + std::to_string(limits::Frames));
            if (!pendingShot) return fail("--at-frame must follow --screenshot FILE");
            // Requests add up in command-line order, whereas a repeated single-value option such
            // as --seed keeps its last value.
            o.screenshots.push_back({*pendingShot, static_cast<int>(n)});
            // Clearing it makes each --at-frame use up one --screenshot: in "--screenshot a.png
            // --at-frame 5 --at-frame 9" the 9 is refused.
            pendingShot.reset();
        } else if (a == "--audio-out") {
            if (!value(o.audioOut) || o.audioOut.empty()) return fail("--audio-out needs a file");
        } else if (a == "--report") {
            if (!value(o.reportFile) || o.reportFile.empty()) return fail("--report needs a file");
        } else {
            return fail("unknown option: " + a + " (see --help)");
        }
    }
    // Catches a --screenshot left open at the end of the line, which no later option could report.
    if (pendingShot) return fail("--screenshot " + *pendingShot + " has no --at-frame");
    // Frames count from 0, so --frames N runs frames 0 to N - 1.
    if (o.frames)
        for (const auto& shot : o.screenshots)
            if (shot.frame >= *o.frames)
                return fail("--at-frame " + std::to_string(shot.frame) + " for " + shot.file +
                            " is never reached: --frames " + std::to_string(*o.frames) +
                            " runs frames 0 to " + std::to_string(*o.frames - 1));
    // `error` is still empty here, which is what marks the command line as valid.
    return result;
}

} // namespace stackrun
