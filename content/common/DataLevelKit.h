// DataLevelKit: the level kit of a game whose levels are JSON files (the hole, the course):
// check reads a file as the game does and lists what keeps it from being played; playtest
// plays each file in the slot its folder gives it, on seeds 1..N, and reports outcome, stars
// and frames. Such levels have no picture: Read, Preview and FromSource say so.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/common/LevelKit.h"
#include "game/common/Limits.h"

namespace content {

#define DATA_PLAYTEST_RUN_FIELDS(FIELD)                                                                      \
    FIELD(std::uint32_t, seed, 0)                                                                            \
    FIELD(std::string, outcome, {}) /* "won", "lost" or "timeout" (the run never ended) */                   \
    FIELD(int, stars, 0)                                                                                     \
    FIELD(int, frames, 0)

struct DataPlaytestRun {
    ENGINE_JSON_RECORD(DATA_PLAYTEST_RUN_FIELDS)
};

using DataPlaytestRuns = std::vector<DataPlaytestRun>;

#define DATA_LEVEL_PLAYTEST_FIELDS(FIELD)                                                                    \
    FIELD(std::string, file, {})                                                                             \
    FIELD(int, level, 0) /* the slot it was played in: its place among its folder's level files */           \
    FIELD(int, won, 0)                                                                                       \
    FIELD(std::string, error, {}) /* the file could not be played at all */                                  \
    FIELD(DataPlaytestRuns, runs, {})

struct DataLevelPlaytest {
    ENGINE_JSON_RECORD(DATA_LEVEL_PLAYTEST_FIELDS)
};

using DataLevelPlaytests = std::vector<DataLevelPlaytest>;

#define DATA_PLAYTEST_REPORT_FIELDS(FIELD)                                                                   \
    FIELD(std::string, policy, "bot")                                                                        \
    FIELD(DataLevelPlaytests, levels, {})

struct DataPlaytestReport {
    ENGINE_JSON_RECORD(DATA_PLAYTEST_REPORT_FIELDS)
};

class DataLevelKit : public LevelKit {
public:
    [[nodiscard]] std::string Extension() const override { return ".json"; }
    [[nodiscard]] CheckReport Check(const std::filesystem::path& file, int slot) const override;
    [[nodiscard]] engine::Result<engine::TexturePtr> Read(const std::filesystem::path& file) const override;
    [[nodiscard]] engine::Result<engine::TexturePtr>
    Preview(const std::filesystem::path& file) const override;
    [[nodiscard]] engine::Result<engine::TexturePtr> FromSource(std::string_view text,
                                                                std::string_view name) const override;
    [[nodiscard]] PlaytestResult Playtest(const std::vector<std::filesystem::path>& files,
                                          const PlaytestOptions& options,
                                          const PlayFunction& play) const override;

protected:
    /// What is wrong with a file: errors only, each a kind ("parse", "gap", ...) and a line
    /// naming the file, the entry and the field.
    [[nodiscard]] virtual Findings FindingsOf(const std::filesystem::path& file) const = 0;
};

/// The JSON files of a folder, in name order (the order they are played in).
[[nodiscard]] std::vector<std::filesystem::path> ListDataLevelFiles(const std::filesystem::path& folder);

/// The levels of a folder, in name order, read by `read` (a Result<Level> from a path) and
/// judged by `problems` (the lines that keep a level from being played). A file that fails is
/// logged in `skipped` and the built-in level of its slot plays instead (past them, it is left out).
template <class Level, class Read, class Problems>
[[nodiscard]] std::vector<Level> LoadDataLevels(const std::filesystem::path& folder,
                                                const std::vector<Level>& builtIn, Read read,
                                                Problems problems, std::vector<std::string>& skipped) {
    std::vector<Level> levels;
    for (const std::filesystem::path& file : ListDataLevelFiles(folder)) {
        if (levels.size() == static_cast<std::size_t>(limits::LevelFiles)) {
            skipped.push_back(file.string() + " and the files after it: a folder plays at most " +
                              std::to_string(limits::LevelFiles) + " levels");
            break;
        }
        auto level = read(file);
        std::string why = level ? std::string() : level.Error();
        if (level)
            if (const std::vector<std::string> found = problems(level.Value()); !found.empty())
                why = file.string() + ": " + found.front();
        if (why.empty()) {
            levels.push_back(std::move(level).Value());
            continue;
        }
        const std::size_t slot = levels.size();
        if (slot < builtIn.size()) {
            skipped.push_back(why + "; the built-in level " + std::to_string(slot + 1) + " plays instead");
            levels.push_back(builtIn[slot]);
        } else {
            skipped.push_back(why + "; the file is left out");
        }
    }
    return levels;
}

/// Whether `folder` holds a game's level files: its first JSON file (in name order) is an
/// object with the member that game's files are made of ("sets", "pieces"). Every game reads
/// --levels, and each takes only its own.
[[nodiscard]] bool HoldsDataLevels(const std::filesystem::path& folder, std::string_view member);

/// An error finding.
[[nodiscard]] Finding DataLevelError(std::string kind, std::string message);

} // namespace content
