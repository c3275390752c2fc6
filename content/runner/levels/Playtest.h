// Playtest: the autoplay bot (or a finger of another policy) plays level images headless, in
// this process, on several seeds, and reports for each run whether it was won, where it was
// lost and to what, how the tower grew and shrank, the coins and multiplier reached and the
// frames it took.
#pragma once

#include <filesystem>

#include "content/common/LevelKit.h"
#include "platform/storage/JsonRecord.h"
#include <string>
#include <vector>

namespace content::runner {

using Ints = std::vector<int>;

#define PLAYTEST_RUN_FIELDS(FIELD)                                                                           \
    FIELD(std::uint32_t, seed, 0)                                                                            \
    FIELD(std::string, outcome, {}) /* "won", "lost" or "timeout" (the run never ended) */                   \
    FIELD(float, lostAtZ, 0)        /* where the runner stood when the run was lost */                       \
    FIELD(int, lostAtColumn, -1)    /* the image column of lostAtZ, -1 when not lost */                      \
    FIELD(std::string, lostTo, {})  /* what ended it: "wall", "water", "obstacle" or "" when not lost */     \
    FIELD(int, towerMax, 0)         /* most cubes in the tower during the run */                             \
    /* the margin: fewest cubes left after a loss of cubes, before the finish gate */                        \
    FIELD(int, towerMin, 0)                                                                                  \
    FIELD(int, towerAtGate, 0)  /* cubes when the runner passed the finish gate (0 when it did not) */       \
    FIELD(int, towerEnd, 0)     /* cubes at the end of the run */                                            \
    FIELD(Ints, towerTrace, {}) /* cubes every 60 frames */                                                  \
    FIELD(int, coins, 0)        /* coins the run earned */                                                   \
    FIELD(int, multiplier, 0)   /* the finish multiplier reached, 0 when not won */                          \
    FIELD(int, frames, 0)

struct PlaytestRun {
    ENGINE_JSON_RECORD(PLAYTEST_RUN_FIELDS)
};

using PlaytestRuns = std::vector<PlaytestRun>;

#define LEVEL_PLAYTEST_FIELDS(FIELD)                                                                         \
    FIELD(std::string, file, {})                                                                             \
    FIELD(int, level, 0) /* the slot it was played in: its place among its folder's level images */          \
    FIELD(int, won, 0)                                                                                       \
    FIELD(std::string, error, {}) /* the image could not be played at all */                                 \
    FIELD(PlaytestRuns, runs, {})

struct LevelPlaytest {
    ENGINE_JSON_RECORD(LEVEL_PLAYTEST_FIELDS)
};

using LevelPlaytests = std::vector<LevelPlaytest>;

#define PLAYTEST_REPORT_FIELDS(FIELD)                                                                        \
    FIELD(std::string, policy, "bot") /* who played: "bot", "none" (never steers) or "random" */             \
    FIELD(LevelPlaytests, levels, {})

struct PlaytestReport {
    ENGINE_JSON_RECORD(PLAYTEST_REPORT_FIELDS)
};

/// Plays every file on every seed.
[[nodiscard]] PlaytestReport Playtest(const std::vector<std::filesystem::path>& files,
                                      const PlaytestOptions& options, const PlayFunction& play);

/// The table `playtest` prints.
[[nodiscard]] std::string FormatPlaytest(const PlaytestReport& report);

} // namespace content::runner
