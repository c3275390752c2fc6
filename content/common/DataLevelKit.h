// DataLevelKit: the level kit of a game whose levels are JSON files (the hole, the course):
// check reads a file as the game does and lists what keeps it from being played; playtest
// plays each file in the slot its folder gives it, on seeds 1..N, and reports outcome, stars
// and frames. Such levels have no picture: Read, Preview and FromSource say so.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/common/LevelKit.h"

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

/// Whether `folder` holds a game's level files: its first JSON file (in name order) is an
/// object with the member that game's files are made of ("sets", "pieces"). Every game reads
/// --levels, and each takes only its own.
[[nodiscard]] bool HoldsDataLevels(const std::filesystem::path& folder, std::string_view member);

/// An error finding.
[[nodiscard]] Finding DataLevelError(std::string kind, std::string message);

} // namespace content
