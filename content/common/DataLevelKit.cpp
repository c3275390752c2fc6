/*
 * Checks and playtests levels stored as JSON files. A file's slot is its place in the sorted list
 * of its folder, and that list also decides which file HoldsDataLevels looks at. Playtest finds
 * the slot, runs Check, and only then plays the file once per seed through the caller's play
 * function. The collected report is turned into both a text table and JSON. What counts as a
 * finding is left to the derived class.
 */
#include "content/common/DataLevelKit.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>

#include "game/common/Limits.h"
#include "platform/storage/DataFiles.h"
#include "platform/storage/JsonReader.h"
#include "platform/storage/JsonUtility.h"

namespace fs = std::filesystem;

namespace content {
namespace {

using TextureResult = engine::Result<engine::TexturePtr>;

// The level number in a file's name ("0007.json" is 7), 0 when it has none.
int NumberInName(const fs::path& file) {
    const std::string stem = file.stem().string();
    // Six digits at most keep stoi within int range, and digits alone keep it from throwing.
    // "level7" therefore gives 0, not 7.
    if (stem.empty() || stem.size() > 6 ||
        !std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return 0;
    return std::stoi(stem);
}

// The slot a file plays in: its place among the JSON files of its folder, or 0.
int SlotOf(const fs::path& file) {
    // A bare file name has an empty parent path, which stands for the current folder here.
    const std::vector<fs::path> files =
        ListDataLevelFiles(file.has_parent_path() ? file.parent_path() : fs::path("."));
    std::error_code ec;
    // Compares the files themselves, so a relative and an absolute path to one file match. With
    // the error code a failed comparison counts as no match instead of throwing. The third file
    // gives slot 3.
    for (std::size_t i = 0; i < files.size(); ++i)
        if (fs::equivalent(files[i], file, ec)) return static_cast<int>(i) + 1;
    return 0;
}

DataPlaytestRun PlayOnce(const fs::path& folder, int slot, std::uint32_t seed, const PlaytestOptions& options,
                         const PlayFunction& play) {
    DataPlaytestRun result;
    result.seed = seed;
    std::string error;
    auto session = play(RunRequest(options, folder, slot, seed), error);
    if (!session) {
        result.outcome = "error: " + error;
        return result;
    }
    // Ends when the latest run is decided or when Step reports that the session is over, whichever
    // comes first.
    while (session->Step())
        if (!session->Runs().empty() && !session->Runs().back().Going()) break;
    const RunRecord* run = session->Runs().empty() ? nullptr : &session->Runs().back();
    // Counted from the run's start, so the wait before it is left out: a run from frame 45 to 645
    // took 600. An unfinished run counts up to the session's current frame, and a session without
    // a run reports all its frames.
    result.frames =
        run ? (run->Going() ? session->Frames() : run->endFrame) - run->startFrame : session->Frames();
    result.outcome = run && run->Won() ? "won" : run && run->Lost() ? "lost" : "timeout";
    result.stars = run ? run->stars : 0;
    return result;
}

std::string Format(const DataPlaytestReport& report) {
    std::string text = "played by: " + report.policy + "\n";
    char line[256];
    std::snprintf(line, sizeof line, "%-12s %4s %4s  %-7s %5s %6s\n", "level", "slot", "seed", "outcome",
                  "stars", "frames");
    text += line;
    for (const DataLevelPlaytest& level : report.levels) {
        const std::string name = fs::path(level.file).filename().string();
        // Built as a string and not through the fixed buffer, so a long message is kept whole.
        if (!level.error.empty()) {
            text += name + ": not played: " + level.error + "\n";
            continue;
        }
        for (const DataPlaytestRun& run : level.runs) {
            std::snprintf(line, sizeof line, "%-12s %4d %4u  %-7s %5d %6d\n", name.c_str(), level.level,
                          run.seed, run.outcome.c_str(), run.stars, run.frames);
            text += line;
        }
        // The mark depends on wins alone, whatever the policy, so a report can carry it while
        // allWon is still true.
        std::snprintf(line, sizeof line, "%-12s won %d of %zu%s\n", name.c_str(), level.won,
                      level.runs.size(), level.won == 0 ? "  NEVER WON" : "");
        text += line;
    }
    return text;
}

} // namespace

std::vector<fs::path> ListDataLevelFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // The error code overloads keep a missing folder from throwing: the list is then empty.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    // Directory order is unspecified, so sorting is what makes slots stable. Names compare as
    // text: "10.json" comes before "9.json", while "0009.json" comes before "0010.json".
    std::sort(files.begin(), files.end());
    return files;
}

bool HoldsDataLevels(const fs::path& folder, std::string_view member) {
    const std::vector<fs::path> files = ListDataLevelFiles(folder);
    if (files.empty()) return false;
    const auto bytes = engine::DataFiles::ReadFile(files.front(), limits::DataLevelFileBytes);
    if (!bytes) return false;
    const auto& data = bytes.Value();
    // The view points into the bytes read above, so they must outlive the reader.
    engine::JsonReader json(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    return json.Ok() && json.ExpectObject() && json.EnterMember(member);
}

// Check tallies by this exact severity text; a finding with any other would count as a warning.
Finding DataLevelError(std::string kind, std::string message) {
    Finding finding;
    finding.severity = "error";
    finding.kind = std::move(kind);
    finding.message = std::move(message);
    return finding;
}

CheckReport DataLevelKit::Check(const fs::path& file, int slot) const {
    CheckReport report;
    report.file = file.string();
    // A negative slot means the caller has none, and the number in the name is used. Slot 0 is
    // kept as given, which is what Playtest passes for a file it could not place.
    report.level = slot >= 0 ? slot : NumberInName(file);
    report.findings = FindingsOf(file);
    for (const Finding& f : report.findings)
        (f.severity == "error" ? report.errors : report.warnings) += 1;
    return report;
}

TextureResult DataLevelKit::Read(const fs::path& file) const {
    return TextureResult::Failure(file.string() + ": this game's levels are data files, not images");
}

TextureResult DataLevelKit::Preview(const fs::path& file) const {
    return Read(file);
}

TextureResult DataLevelKit::FromSource(std::string_view, std::string_view name) const {
    return TextureResult::Failure(std::string(name) +
                                  ": this game's levels are written as JSON, not as a source");
}

// A file that cannot be played is reported with its error and the rest still run, so the report
// holds one entry per file in the order given.
PlaytestResult DataLevelKit::Playtest(const std::vector<fs::path>& files, const PlaytestOptions& options,
                                      const PlayFunction& play) const {
    DataPlaytestReport report;
    report.policy = std::string(PolicyName(options.policy));
    for (const fs::path& file : files) {
        DataLevelPlaytest level;
        level.file = file.string();
        level.level = SlotOf(file);
        const CheckReport check = Check(file, level.level);
        if (!check.Passed() || level.level == 0) {
            // The slot is tested first because a file without one may have passed the check, and
            // front() on its empty findings would be undefined.
            level.error = level.level == 0 ? "not found among the level files of its folder"
                                           : check.findings.front().message;
            report.levels.push_back(std::move(level));
            continue;
        }
        const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
        // The callback borrows the level by reference, so the level is moved into the report only
        // after the seeds are done.
        PlaySeeds(options, level,
                  [&](std::uint32_t seed) { return PlayOnce(folder, level.level, seed, options, play); });
        report.levels.push_back(std::move(level));
    }
    PlaytestResult result{.table = Format(report), .json = engine::JsonUtility::ToJson(report)};
    // A file that was not played fails the result under every policy, but a missing win fails it
    // only under the Bot policy. With wins of 5, 0 and 2 the result is false for Bot and true for
    // the others. With no files it stays true.
    result.allWon = true;
    for (const DataLevelPlaytest& level : report.levels)
        result.allWon =
            result.allWon && level.error.empty() && (level.won > 0 || options.policy != BotPolicy::Bot);
    return result;
}

} // namespace content
