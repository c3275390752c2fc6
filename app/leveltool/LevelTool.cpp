/*
 * The command line for level files. RunLevelTool settles which game's levels are meant, then hands
 * the remaining arguments to one command function, which leaves the level work itself to that
 * game's LevelKit. Results go to out and complaints to err. The exit codes follow one scheme: 0
 * for success, 1 when a level or the writing of a result fails, and 2 when the arguments or the
 * files they name do not let the command start.
 */
#include "app/leveltool/LevelTool.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <span>
#include <sstream>

#include "app/leveltool/PlaySession.h"
#include "content/Content.h"
#include "game/common/Limits.h"
#include "platform/storage/DataFiles.h"
#include "platform/storage/JsonRecord.h"
#include "platform/storage/JsonUtility.h"
#include "platform/storage/PngDecoder.h"
#include "platform/storage/PngEncoder.h"

namespace fs = std::filesystem;

namespace leveltool {
namespace {

// Every file the arguments name: a folder stands for its files with `extension`, in name order.
bool CollectFiles(const std::vector<std::string>& args, const std::string& extension,
                  std::vector<fs::path>& files, std::ostream& err) {
    // Arguments keep their order and only the files of a folder are sorted among themselves. A
    // file named outright is taken whatever its extension, and one named twice is listed twice. On
    // false, files may already hold the earlier arguments.
    for (const std::string& arg : args) {
        std::error_code ec;
        if (fs::is_directory(arg, ec)) {
            // Every entry with the extension, whatever it is: reading it says why one is not a file.
            std::vector<fs::path> found;
            // The error_code forms end the loop with ec set where the plain ones would throw.
            // Subfolders are not entered, and the extension must match exactly, including its
            // case.
            for (fs::directory_iterator it(arg, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
                if (it->path().extension() == extension) found.push_back(it->path());
            if (ec) {
                err << "stackrun_leveltool: cannot list " << arg << ": " << ec.message() << "\n";
                return false;
            }
            // Directory iteration has no defined order, so sorting keeps the output the same from
            // run to run.
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else if (fs::exists(fs::symlink_status(arg, ec))) {
            // The status is that of a link itself, not of its target, so a dangling link gets
            // through here and fails when it is read.
            files.emplace_back(arg);
        } else {
            err << "stackrun_leveltool: no such file or folder: " << arg << "\n";
            return false;
        }
    }
    return true;
}

// Text sources fall under the same size limit as level images. On failure the reason is printed
// here, so callers only pass the false on, and out is left unchanged.
bool ReadText(const fs::path& path, std::string& out, std::ostream& err) {
    auto bytes = engine::DataFiles::ReadFile(path, limits::LevelFileBytes);
    if (!bytes) {
        err << bytes.Error() << "\n";
        return false;
    }
    out.assign(bytes.Value().begin(), bytes.Value().end());
    return true;
}

// The sizes matter as well as the pixels: a 2 x 8 and a 4 x 4 image of one colour both hold 16
// equal pixels.
bool SamePixels(const engine::Texture& a, const engine::Texture& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && a.GetPixels32() == b.GetPixels32();
}

// Converts (or, with `stale`, compares) one text source; false on any problem.
bool Convert(const content::LevelKit& kit, const fs::path& source, bool stale, std::ostream& out,
             std::ostream& err) {
    // Both modes build the image from the text first, so an error in the source is reported by a
    // comparison as well.
    std::string text;
    if (!ReadText(source, text, err)) return false;
    auto image = kit.FromSource(text, source.filename().string());
    if (!image) {
        err << image.Error() << "\n";
        return false;
    }
    // The image lies beside its source under the same name: with the extension .png, 0007.txt
    // becomes 0007.png.
    fs::path target = source;
    target.replace_extension(kit.Extension());
    if (stale) {
        auto current = kit.Read(target);
        // An image that is missing or cannot be read counts as out of date too. Decoded pixels are
        // compared, not file bytes, so a file that was merely compressed differently still
        // matches.
        if (!current || !SamePixels(*current.Value(), *image.Value())) {
            err << target.string() << ": out of date with " << source.filename().string() << "\n";
            return false;
        }
        return true;
    }
    auto bytes = engine::PngEncoder::Encode(*image.Value());
    // A failed encoding becomes a Status here, so one test below reports both kinds of failure and
    // nothing is written without bytes.
    engine::Status written =
        bytes ? engine::DataFiles::WriteFileAtomic(target, bytes.Value()) : bytes.ToStatus();
    if (!written) {
        err << written.Error() << "\n";
        return false;
    }
    out << target.string() << ": " << image.Value()->Width() << " x " << image.Value()->Height() << "\n";
    return true;
}

int ConvertCommand(const content::LevelKit& kit, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err) {
    bool stale = false;
    std::vector<std::string> paths;
    for (const std::string& arg : args) {
        if (arg == "--check")
            stale = true;
        else
            paths.push_back(arg);
    }
    std::vector<fs::path> sources;
    // The usage text is printed only when no path was given. When CollectFiles fails, it has
    // already said why.
    if (paths.empty() || !CollectFiles(paths, ".txt", sources, err)) {
        if (paths.empty()) err << UsageText();
        return 2;
    }
    // Convert stands to the left of && so that it runs for every source. With ok first, the first
    // failure would skip the rest and hide their errors.
    bool ok = true;
    for (const fs::path& source : sources)
        ok = Convert(kit, source, stale, out, err) && ok;
    return ok ? 0 : 1;
}

using CheckReports = std::vector<content::CheckReport>;

#define CHECK_SUMMARY_FIELDS(FIELD)                                                                          \
    FIELD(int, errors, 0) FIELD(int, warnings, 0) FIELD(CheckReports, files, {})

// What check --json prints: the totals over all files, then the report of each one.
struct CheckSummary {
    ENGINE_JSON_RECORD(CHECK_SUMMARY_FIELDS)
};

int CheckCommand(const content::LevelKit& kit, const std::vector<std::string>& args, std::ostream& out,
                 std::ostream& err) {
    bool json = false;
    std::vector<std::string> paths;
    for (const std::string& arg : args) {
        if (arg == "--json")
            json = true;
        else
            paths.push_back(arg);
    }
    std::vector<fs::path> files;
    if (paths.empty()) {
        err << "stackrun_leveltool check: name level images or folders of them\n";
        return 2;
    }
    if (!CollectFiles(paths, kit.Extension(), files, err)) return 2;
    if (files.empty()) {
        err << "stackrun_leveltool check: no level files (*" << kit.Extension() << ") there\n";
        return 2;
    }
    CheckSummary summary;
    for (const fs::path& file : files) {
        content::CheckReport report = kit.Check(file, -1);
        summary.errors += report.errors;
        summary.warnings += report.warnings;
        // Text goes out file by file, while JSON waits for the end so that out receives a single
        // object. The report must be printed before the next line moves it away.
        if (!json) out << content::FormatReport(report);
        summary.files.push_back(std::move(report));
    }
    if (json) out << engine::JsonUtility::ToJson(summary) << "\n";
    // Warnings do not fail the command: three warnings and no errors still give 0.
    return summary.errors == 0 ? 0 : 1;
}

int PreviewCommand(const content::LevelKit& kit, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err) {
    if (args.size() != 2) {
        err << "usage: stackrun_leveltool preview FILE.png OUT.png\n";
        return 2;
    }
    const fs::path source = args[0], target = args[1];
    // A source that is not a regular file is an argument mistake and gives 2. One that exists but
    // cannot be drawn gives 1 below.
    if (std::error_code ec; !fs::is_regular_file(source, ec)) {
        err << "stackrun_leveltool: no such file: " << source.string() << "\n";
        return 2;
    }
    // The check is made before the picture because both outcomes use it: it can explain a failed
    // preview, and its findings are shown beside a good one. Those findings go to err and leave
    // the exit code at 0.
    const content::CheckReport check = kit.Check(source, -1);
    auto picture = kit.Preview(source);
    if (!picture) {
        // A file that is no level at all is said by the check; one it passes, by the picture.
        if (!check.Passed())
            err << content::FormatReport(check);
        else
            err << source.string() << ": " << picture.Error() << "\n";
        return 1;
    }
    auto bytes = engine::PngEncoder::Encode(*picture.Value());
    engine::Status written =
        bytes ? engine::DataFiles::WriteFileAtomic(target, bytes.Value()) : bytes.ToStatus();
    if (!written) {
        err << written.Error() << "\n";
        return 1;
    }
    out << target.string() << ": " << picture.Value()->Width() << " x " << picture.Value()->Height() << "\n";
    // The picture shows what the loader would build; say what is wrong with it too.
    if (!check.findings.empty()) err << content::FormatReport(check);
    return 0;
}

// Accepts whole numbers from 1 to max, both included. "12x", "0" and "-3" are refused, and value
// is written only on success, so a default held there survives bad input.
bool ParseCount(const std::string& text, int max, int& value) {
    int parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc() || end != text.data() + text.size() || parsed <= 0 || parsed > max) return false;
    value = parsed;
    return true;
}

int PlaytestCommand(const content::SceneModule& scene, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err) {
    // The pointer is not tested here. RunLevelTool passes on only a scene that has levels, and any
    // other caller must do the same.
    const content::LevelKit& kit = *scene.levels;
    content::PlaytestOptions options;
    std::string reportFile;
    fs::path recordDir;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--seeds" || arg == "--report" || arg == "--frames" || arg == "--policy" ||
            arg == "--record") {
            if (i + 1 >= args.size()) {
                err << "stackrun_leveltool playtest: " << arg << " needs a value\n";
                return 2;
            }
            // Stepping i past the value keeps the loop from taking it for a level path next.
            const std::string& value = args[++i];
            if (arg == "--report") {
                reportFile = value;
            } else if (arg == "--policy") {
                const auto policy = content::ParsePolicy(value);
                if (!policy) {
                    err << "stackrun_leveltool playtest: --policy takes bot, none or random, not " << value
                        << "\n";
                    return 2;
                }
                options.policy = *policy;
            } else if (arg == "--record") {
                recordDir = value;
                // The folder is made while the arguments are still being read, so a bad one ends
                // the command before any level is played.
                if (engine::Status made = engine::DataFiles::EnsureFolder(recordDir); !made) {
                    err << "stackrun_leveltool playtest: --record: " << made.Error() << "\n";
                    return 2;
                }
            } else if (const int max = arg == "--seeds" ? limits::PlaytestSeeds : limits::PlaytestFrames;
                       !ParseCount(value, max, arg == "--seeds" ? options.seeds : options.maxFrames)) {
                // Only --seeds and --frames get this far. When the count is good, the condition
                // above has already stored it in options.
                err << "stackrun_leveltool playtest: " << arg << " takes a count from 1 to " << max
                    << ", not " << value << "\n";
                return 2;
            }
        } else {
            paths.push_back(arg);
        }
    }
    std::vector<fs::path> files;
    if (paths.empty()) {
        err << "stackrun_leveltool playtest: name level images or folders of them\n";
        return 2;
    }
    if (!CollectFiles(paths, kit.Extension(), files, err)) return 2;
    if (files.empty()) {
        err << "stackrun_leveltool playtest: no level files (*" << kit.Extension() << ") there\n";
        return 2;
    }
    // The directory is empty unless --record was given, and the same emptiness decides below
    // whether recordings are mentioned.
    const content::PlaytestResult result =
        kit.Playtest(files, options, PlayFunctionFor(scene.name, recordDir));
    out << result.table;
    if (!recordDir.empty())
        out << "recordings in " << recordDir.string()
            << " (watch one: stackrun --levels DIR --script FILE, DIR the folder it was played from)\n";
    if (!reportFile.empty()) {
        // The text needs a name of its own because the span below only views its bytes, which must
        // stay alive until the write is done. If writing fails the result is 1, even when each
        // level was won.
        const std::string text = result.json + "\n";
        if (engine::Status written = engine::DataFiles::WriteFileAtomic(
                reportFile, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
            !written) {
            err << "stackrun_leveltool: " << written.Error() << "\n";
            return 1;
        }
    }
    return result.allWon ? 0 : 1;
}

int GenerateCommand(const content::SceneModule& scene, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err) {
    // Zero stands for "not given" in difficulty and count. ParseCount refuses 0, so the user
    // cannot enter it by hand.
    int difficulty = 0, seed = 1, slot = 1, count = 0;
    std::string target;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--difficulty" || arg == "--seed" || arg == "--level" || arg == "--count") {
            // A reference to the chosen variable lets ParseCount store straight into it, with one
            // error message for the four options.
            int& value = arg == "--difficulty" ? difficulty
                         : arg == "--seed"     ? seed
                         : arg == "--level"    ? slot
                                               : count;
            const int max = arg == "--difficulty" ? 10 : arg == "--count" ? 100 : 1'000'000;
            if (i + 1 >= args.size() || !ParseCount(args[i + 1], max, value)) {
                err << "stackrun_leveltool generate: " << arg << " takes a number from 1 to " << max << "\n";
                return 2;
            }
            ++i;
        } else if (target.empty()) {
            target = arg;
        } else {
            err << "stackrun_leveltool generate: one OUT.png (or with --count, one DIR)\n";
            return 2;
        }
    }
    if (difficulty == 0 || target.empty()) {
        err << "stackrun_leveltool generate: --difficulty 1..10 and OUT.png are needed\n";
        return 2;
    }
    std::vector<content::GenerateRequest> requests;
    if (count > 0) {
        // With --count the target is a folder, and it must exist before the first level is written
        // into it.
        if (engine::Status made = engine::DataFiles::EnsureFolder(target); !made) {
            err << "stackrun_leveltool generate: " << made.Error() << "\n";
            return 2;
        }
        // A numbered set, each in the slot its number gives it, from --level on.
        for (int i = 0; i < count; ++i) {
            // With --level 5 --seed 3 --count 2 this gives 0005.png from seed 3 and 0006.png from
            // seed 4. The longest name comes from slot 1000099 and takes 12 bytes with its
            // terminator, so 16 are enough. Padding to four digits keeps name order equal to
            // number order up to 9999.
            char name[16];
            std::snprintf(name, sizeof name, "%04d.png", slot + i);
            requests.push_back({.difficulty = difficulty,
                                .seed = static_cast<std::uint32_t>(seed + i),
                                .slot = slot + i,
                                .out = fs::path(target) / name});
        }
    } else {
        requests.push_back({.difficulty = difficulty,
                            .seed = static_cast<std::uint32_t>(seed),
                            .slot = slot,
                            .out = target});
    }
    // One failed level does not stop the set. The remaining requests still run, and status
    // remembers the failure for the exit code.
    int status = 0;
    for (const auto& request : requests) {
        const content::GenerateResult made = scene.levels->Generate(request, PlayFunctionFor(scene.name));
        (made.ok ? out : err) << made.said << "\n";
        if (!made.ok) status = 1;
    }
    return status;
}

} // namespace

// The limits are joined in from their constants, so the help follows when one of them changes.
std::string UsageText() {
    return "usage: stackrun_leveltool [--scene NAME] COMMAND ...   (the levels of game NAME; default: the "
           "runner's)\n"
           "       stackrun_leveltool [--check] FILE.txt... | DIR...\n"
           "         level text sources to the images beside them (--check: report stale images)\n"
           "       stackrun_leveltool check [--json] FILE.png... | DIR...\n"
           "         what is wrong with level images (exit 1 on any error)\n"
           "       stackrun_leveltool preview FILE.png OUT.png\n"
           "         a top-down picture of a level with a legend\n"
           "       stackrun_leveltool playtest FILE.png... | DIR... [--seeds N] [--policy P] [--report "
           "FILE]\n"
           "         [--record DIR]\n"
           "         the autoplay bot plays each level on seeds 1..N (exit 1 when a level is never won);\n"
           "         --policy none taps to start and never steers, random drags at moments drawn from\n"
           "         the seed (exit 1 only when a level cannot be played); --record DIR keeps a\n"
           "         recording of each run\n"
           "       stackrun_leveltool generate --difficulty 1..10 [--seed N] [--level N] OUT.png\n"
           "       stackrun_leveltool generate --difficulty 1..10 [--seed N] [--level N] --count K DIR\n"
           "         a level made to a difficulty, checked and played by the bot before it is written\n"
           "         (N from 1 to " +
           std::to_string(limits::PlaytestSeeds) + ", --frames N from 1 to " +
           std::to_string(limits::PlaytestFrames) + ")\n" + limits::LevelLimitsText();
}

int RunLevelTool(const std::vector<std::string>& all, std::ostream& out, std::ostream& err) {
    // A copy, because the --scene pair is cut off the front below. The option is recognised only
    // in first place, ahead of the command.
    std::vector<std::string> args = all;
    // The game whose levels these are: --scene NAME, or the first game that has levels.
    const content::SceneModule* scene = nullptr;
    if (args.size() >= 2 && args[0] == "--scene") {
        scene = content::FindModule(args[1]);
        // A scene can exist and still have no levels, and both cases end here. The commands rely
        // on this test when they use scene->levels.
        if (!scene || !scene->levels) {
            err << "stackrun_leveltool: no scene named " << args[1] << " has levels\n";
            return 2;
        }
        args.erase(args.begin(), args.begin() + 2);
    } else {
        for (const content::SceneModule& module : content::Modules())
            if (!scene && module.levels) scene = &module;
    }
    if (args.empty()) {
        err << UsageText();
        return 2;
    }
    // This refers into args, so args must not be changed from here on.
    const std::string& command = args.front();
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // Help is answered before the scene is tested, so it also works when no game has levels.
    if (command == "--help" || command == "-h" || command == "help") {
        out << UsageText();
        return 0;
    }
    if (!scene) {
        err << "stackrun_leveltool: no game of the build has levels\n";
        return 2;
    }
    const content::LevelKit& kit = *scene->levels;
    if (command == "check") return CheckCommand(kit, rest, out, err);
    if (command == "preview") return PreviewCommand(kit, rest, out, err);
    if (command == "playtest") return PlaytestCommand(*scene, rest, out, err);
    if (command == "generate") return GenerateCommand(*scene, rest, out, err);
    if (command == "convert") return ConvertCommand(kit, rest, out, err);
    // Without a command word the first argument is itself an option or a path, so the full args
    // are passed, not rest. That makes "--check levels" a conversion check, while a folder named
    // "check" in first place is read as the command.
    return ConvertCommand(kit, args, out, err);
}

} // namespace leveltool
