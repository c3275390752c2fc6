/*
 * Measures levels by playing them. Playtest finds each file's slot among its folder's images,
 * checks and decodes it, then hands PlaySeeds a function that calls PlayOnce for a seed; a file
 * that cannot be played keeps its place in the report with an error. PlayOnce steps one session
 * and reads the tower and the player through static accessors after a step, so its figures are
 * sampled frame by frame. FormatPlaytest turns the finished report into text and plays nothing.
 */
#include "content/runner/levels/Playtest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <system_error>

#include "content/common/RunTracker.h"
#include "content/runner/LevelFiles.h"
#include "content/runner/levels/LevelCheck.h"
#include "content/runner/levels/LevelSource.h"
#include "game/common/Runner.h"
#include "game/flow/Player.h"
#include "game/level/LevelTiles.h"
#include "game/stack/CubeEnabler.h"
#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "platform/storage/PngDecoder.h"

namespace content::runner {
namespace {

using engine::Color32;
using LevelTiles::TileKind;

constexpr int kTraceEvery = 60; // frames between two tower samples

// What most likely ended a lost run: a wall logs its hit; else water or an obstacle near by.
std::string Cause(const engine::Texture& level, int column, bool wallHit) {
    if (wallHit) return "wall";
    const auto& walls = content::runner::WallStackColors();
    bool water = false, obstacle = false;
    // Looks two columns to either side, clipped to the image: column 1 scans 0 to 3. A column well
    // past the image scans nothing and ends as "other".
    for (int x = std::max(0, column - 2); x <= column + 2 && x < level.Width(); ++x)
        for (int y = 0; y < level.Height(); ++y) {
            const TileKind kind = LevelTiles::Classify(level.GetPixel(x, y), walls);
            water = water || kind == TileKind::Water;
            obstacle = obstacle || kind == TileKind::Enemy;
        }
    // Water wins when both kinds are in range.
    return water ? "water" : obstacle ? "obstacle" : "other";
}

// The column of the first finish pixel, or -1.
int FinishColumn(const engine::Texture& level) {
    // The outer loop runs over columns, so the first match has the smallest x whatever its lane.
    for (int x = 0; x < level.Width(); ++x)
        for (int y = 0; y < level.Height(); ++y)
            if (level.GetPixel(x, y) == LevelTiles::FinishColor) return x;
    return -1;
}

// One run of the bot: the executable's own headless autoplay session over the level's folder,
// started at the level's slot (the road's length depends on it) with fresh progress, played
// until its first run ends.
PlaytestRun PlayOnce(const engine::Texture& level, const std::filesystem::path& folder, int slot,
                     std::uint32_t seed, const PlaytestOptions& options, const PlayFunction& play) {
    PlaytestRun result;
    result.seed = seed;
    // Must exist before play starts the session, because the log is searched for the wall's
    // message at the end.
    engine::LogCapture log;
    std::string error;
    auto session = play(RunRequest(options, folder, slot, seed), error);
    if (!session) {
        result.outcome = "error: " + error;
        return result;
    }
    const int gateColumn = FinishColumn(level);
    // Without a finish the gate lies out of reach at 1e9, so the whole run counts towards the
    // margin. The leading :: is needed because plain runner would mean content::runner here.
    const float gateZ = gateColumn < 0 ? 1e9f
                                       : ::runner::ColumnLength * static_cast<float>(gateColumn) +
                                             LevelTiles::FinishGateOffset;
    bool pastGate = false, dropped = false;
    int previous = 0;
    const RunRecord* run = nullptr;
    while (session->Step()) {
        const auto& runs = session->Runs();
        if (runs.empty()) continue;
        run = &runs.back();
        const int tower = CubeEnabler::VisibleTowerCubes();
        const Player* player = Player::GetInstance();
        const float z = player ? player->GetTransform().Position().z : 0;
        // Comes before the margin test, so a loss in the very frame that crosses the gate is not
        // counted.
        if (!pastGate && z >= gateZ) pastGate = true, result.towerAtGate = tower;
        result.towerMax = std::max(result.towerMax, tower);
        // The margin: the lowest the tower fell to (after water, an obstacle or a shot) before
        // the finish gate; the finish itself spends the tower on purpose.
        if (!pastGate && tower < previous) {
            // The first loss replaces the default 0, which min would otherwise keep for good. A
            // tower going 5, 3, 4, 2 gives 3 and then 2; the rise to 4 is ignored.
            result.towerMin = dropped ? std::min(result.towerMin, tower) : tower;
            dropped = true;
        }
        previous = tower;
        // With startFrame 10, samples fall where Frames() is 11, 71 and 131.
        if ((session->Frames() - 1 - run->startFrame) % kTraceEvery == 0) result.towerTrace.push_back(tower);
        if (!run->Going()) {
            if (run->Lost()) result.lostAtZ = z;
            break;
        }
    }
    // A tower that never shrank before the gate has its size at the gate as margin, or its last
    // size when the gate was not reached.
    if (!dropped) result.towerMin = pastGate ? result.towerAtGate : previous;
    if (!run) run = session->Runs().empty() ? nullptr : &session->Runs().back();
    result.towerEnd = CubeEnabler::VisibleTowerCubes();
    // A finished run spans endFrame - startFrame; one still going is measured up to the session's
    // current frame. If no run ever began, the session's frames are given.
    result.frames =
        run ? (run->Going() ? session->Frames() : run->endFrame) - run->startFrame : session->Frames();
    result.coins = run ? run->coins : 0;
    if (run && run->Won()) {
        result.outcome = "won";
        result.multiplier = std::atoi(run->multiplier.c_str()); // "4X"
    } else if (run && run->Lost()) {
        result.outcome = "lost";
        // Rounds to the nearest column: with columns of 3 units, z = 31 gives 10 and z = 32 gives
        // 11.
        result.lostAtColumn = static_cast<int>(std::lround(result.lostAtZ / ::runner::ColumnLength));
        const bool wallHit = log.Contains("GAME OVER");
        result.lostTo = Cause(level, result.lostAtColumn, wallHit);
    } else {
        // Reached when stepping ended with the run still going, or before one had begun.
        result.outcome = "timeout";
    }
    session.reset();
    return result;
}

// The level images the game would load from `folder`, in play order (file names sorted,
// undecodable files skipped, as the content does).
std::vector<std::filesystem::path> PlayableLevels(const std::filesystem::path& folder) {
    // The caller numbers slots by position in this list, so the order must stay as loaded. The
    // skipped names are not reported.
    std::vector<std::string> skipped;
    std::vector<std::filesystem::path> files;
    for (const auto& level : content::runner::LoadLevelFolder(folder, skipped))
        files.push_back(level.path);
    return files;
}

} // namespace

PlaytestReport Playtest(const std::vector<std::filesystem::path>& files, const PlaytestOptions& options,
                        const PlayFunction& play) {
    PlaytestReport report;
    report.policy = std::string(PolicyName(options.policy));
    std::map<std::filesystem::path, std::vector<std::filesystem::path>> folders; // listed once each
    for (const auto& file : files) {
        LevelPlaytest level;
        level.file = file.string();
        // The game plays a level in the slot its folder gives it, and the slot sets the road.
        const std::filesystem::path folder =
            file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
        auto listed = folders.find(folder);
        if (listed == folders.end()) listed = folders.emplace(folder, PlayableLevels(folder)).first;
        const auto& levels = listed->second;
        std::error_code ec;
        // Slot 0 means not found, and the loop stops at the first match: the third image gets slot
        // 3. equivalent compares the files on disk, so different spellings of a path still match;
        // with ec it returns false on an error instead of throwing.
        for (std::size_t i = 0; i < levels.size() && level.level == 0; ++i)
            if (std::filesystem::equivalent(levels[i], file, ec)) level.level = static_cast<int>(i) + 1;
        const CheckReport check = CheckFile(file, level.level);
        // Only an image that passed check is decoded: check refuses one too large first.
        auto image = check.Passed()
                         ? engine::PngDecoder::DecodeFile(file, content::runner::LevelPngLimits())
                         : engine::Result<engine::TexturePtr>::Failure(
                               "the level does not pass check (" + std::to_string(check.errors) + " errors)");
        if (!image || level.level == 0) {
            level.error = !image ? image.Error() : "not found among the level images of " + folder.string();
            report.levels.push_back(std::move(level));
            continue;
        }
        // The lambda reads level by reference, so level is moved into the report only after the
        // seeds are played.
        PlaySeeds(options, level, [&](std::uint32_t seed) {
            return PlayOnce(*image.Value(), folder, level.level, seed, options, play);
        });
        report.levels.push_back(std::move(level));
    }
    return report;
}

std::string FormatPlaytest(const PlaytestReport& report) {
    std::string text = "played by: " + report.policy + "\n";
    char line[320];
    std::snprintf(line, sizeof line, "%-12s %4s %4s  %-7s %-14s %5s %6s %5s %5s %4s %6s  %s\n", "level",
                  "slot", "seed", "outcome", "lost at", "most", "margin", "gate", "coins", "mult", "frames",
                  "tower every 5 s");
    text += line;
    for (const LevelPlaytest& level : report.levels) {
        const std::string name = std::filesystem::path(level.file).filename().string();
        if (!level.error.empty()) {
            text += name + ": not played: " + level.error + "\n";
            continue;
        }
        double margins = 0, gates = 0, multipliers = 0;
        for (const PlaytestRun& run : level.runs) {
            std::string where = "-";
            if (run.outcome == "lost") {
                where = "col ";
                where += std::to_string(run.lostAtColumn);
                where += ' ';
                where += run.lostTo;
            }
            std::string trace;
            // Samples lie 60 frames apart, so every fifth one is 300 frames on; twelve samples
            // print numbers 0, 5 and 10.
            for (std::size_t i = 0; i < run.towerTrace.size(); i += 5) {
                if (!trace.empty()) trace += ' ';
                trace += std::to_string(run.towerTrace[i]);
            }
            const std::string mult = run.multiplier ? std::to_string(run.multiplier) + "X" : "-";
            std::snprintf(line, sizeof line, "%-12s %4d %4u  %-7s %-14s %5d %6d %5d %5d %4s %6d  %s\n",
                          name.c_str(), level.level, run.seed, run.outcome.c_str(), where.c_str(),
                          run.towerMax, run.towerMin, run.towerAtGate, run.coins, mult.c_str(), run.frames,
                          trace.c_str());
            text += line;
            // Runs that were not won add 0 to the multiplier sum: one 4X win and one loss average
            // 2.0.
            margins += run.towerMin;
            gates += run.towerAtGate;
            multipliers += run.multiplier;
        }
        // The level's line of the difficulty curve: means over its runs.
        const double n = level.runs.empty() ? 1.0 : static_cast<double>(level.runs.size());
        std::snprintf(line, sizeof line,
                      "%-12s won %d of %zu, mean margin %.1f, at the gate %.1f, multiplier %.1f%s\n",
                      name.c_str(), level.won, level.runs.size(), margins / n, gates / n, multipliers / n,
                      level.won == 0 ? "  NEVER WON" : "");
        text += line;
    }
    return text;
}

} // namespace content::runner
