// Playtest: the autoplay bot (or a finger of another policy) plays level images headless, in
// this process, on several seeds, and reports for each run whether it was won, where it was
// lost and to what, how the tower grew and shrank, the coins and multiplier reached and the
// frames it took.
#pragma once

#include <filesystem>

#include "content/common/LevelKit.h"
#include <string>
#include <vector>

namespace content::runner {

struct PlaytestRun {
    std::uint32_t seed = 0;
    std::string outcome;   ///< "won", "lost" or "timeout" (the run never ended)
    float lostAtZ = 0;     ///< where the runner stood when the run was lost
    int lostAtColumn = -1; ///< the image column of lostAtZ, -1 when not lost
    std::string lostTo;    ///< what ended it: "wall", "water", "obstacle" or "" when not lost
    int towerMax = 0;      ///< most cubes in the tower during the run
    int towerMin = 0;      ///< the margin: fewest cubes left after a loss of cubes, before the finish gate
    int towerAtGate = 0;   ///< cubes when the runner passed the finish gate (0 when it did not)
    int towerEnd = 0;      ///< cubes at the end of the run
    std::vector<int> towerTrace; ///< cubes every 60 frames
    int coins = 0;               ///< coins the run earned
    int multiplier = 0;          ///< the finish multiplier reached, 0 when not won
    int frames = 0;

    template <class Json>
    void JsonFields(Json& json) {
        json.Field("seed", seed);
        json.Field("outcome", outcome);
        json.Field("lostAtZ", lostAtZ);
        json.Field("lostAtColumn", lostAtColumn);
        json.Field("lostTo", lostTo);
        json.Field("towerMax", towerMax);
        json.Field("towerMin", towerMin);
        json.Field("towerAtGate", towerAtGate);
        json.Field("towerEnd", towerEnd);
        json.Field("towerTrace", towerTrace);
        json.Field("coins", coins);
        json.Field("multiplier", multiplier);
        json.Field("frames", frames);
    }
};

struct LevelPlaytest {
    std::string file;
    int level = 0; ///< the slot it was played in: its place among its folder's level images
    int won = 0;
    std::string error; ///< the image could not be played at all
    std::vector<PlaytestRun> runs;

    template <class Json>
    void JsonFields(Json& json) {
        json.Field("file", file);
        json.Field("level", level);
        json.Field("won", won);
        json.Field("error", error);
        json.Field("runs", runs);
    }
};

struct PlaytestReport {
    std::string policy = "bot"; ///< who played: "bot", "none" (never steers) or "random"
    std::vector<LevelPlaytest> levels;

    template <class Json>
    void JsonFields(Json& json) {
        json.Field("policy", policy);
        json.Field("levels", levels);
    }
};

/// Plays every file on every seed.
[[nodiscard]] PlaytestReport Playtest(const std::vector<std::filesystem::path>& files,
                                      const PlaytestOptions& options, const PlayFunction& play);

/// The table `playtest` prints.
[[nodiscard]] std::string FormatPlaytest(const PlaytestReport& report);

} // namespace content::runner
