#include "app/leveltool/Playtest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <system_error>

#include <unistd.h> // getpid: temporary folders of concurrent runs stay apart

#include "app/GameApp.h"
#include "app/Options.h"
#include "app/Report.h"
#include "app/RunTracker.h"
#include "app/leveltool/LevelCheck.h"
#include "content/runner/LevelFiles.h"
#include "content/runner/LevelSource.h"
#include "game/common/Runner.h"
#include "game/flow/Player.h"
#include "game/level/LevelTiles.h"
#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "platform/storage/PngDecoder.h"

namespace leveltool {
namespace {

using engine::Color32;
using LevelTiles::TileKind;

constexpr int kTraceEvery = 60; // frames between two tower samples

// What most likely ended a lost run: a wall logs its hit; else water or an obstacle near by.
std::string Cause(const engine::Texture& level, int column, bool wallHit) {
    if (wallHit) return "wall";
    const auto& walls = content::runner::WallStackColors();
    bool water = false, obstacle = false;
    for (int x = std::max(0, column - 2); x <= column + 2 && x < level.Width(); ++x)
        for (int y = 0; y < level.Height(); ++y) {
            const TileKind kind = LevelTiles::Classify(level.GetPixel(x, y), walls);
            water = water || kind == TileKind::Water;
            obstacle = obstacle || kind == TileKind::Enemy;
        }
    return water ? "water" : obstacle ? "obstacle" : "other";
}

// The column of the first finish pixel, or -1.
int FinishColumn(const engine::Texture& level) {
    for (int x = 0; x < level.Width(); ++x)
        for (int y = 0; y < level.Height(); ++y)
            if (level.GetPixel(x, y) == LevelTiles::FinishColor) return x;
    return -1;
}

// A fresh, empty data folder for one run, removed when the run is over.
class TempFolder {
public:
    TempFolder() {
        static int counter = 0;
        _path = std::filesystem::temp_directory_path() /
                ("stackrun_playtest_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// One run of the bot: the executable's own headless autoplay session over the level's folder,
// started at the level's slot (the road's length depends on it) with fresh progress, played
// until its first run ends.
PlaytestRun PlayOnce(const engine::Texture& level, const std::filesystem::path& folder, int slot,
                     std::uint32_t seed, const PlaytestOptions& options) {
    PlaytestRun result;
    result.seed = seed;
    TempFolder data;
    stackrun::Options o;
    o.headless = true;
    o.autoplay = true;
    o.mute = true;
    o.runPictures = false; // nothing to look at, and no GL context to open
    o.seed = seed;
    o.frames = options.maxFrames;
    o.levelsDir = folder.string();
    o.dataDir = data.Path().string();
    o.startLevel = slot;
    engine::LogCapture log;
    std::string error;
    auto session = stackrun::GameSession::Open(o, error);
    if (!session) {
        result.outcome = "error: " + error;
        return result;
    }
    const int gateColumn = FinishColumn(level);
    const float gateZ =
        gateColumn < 0 ? 1e9f
                       : runner::ColumnLength * static_cast<float>(gateColumn) + LevelTiles::FinishGateOffset;
    bool pastGate = false, dropped = false;
    int previous = 0;
    const stackrun::RunRecord* run = nullptr;
    while (session->Step()) {
        const auto& runs = session->Runs().Runs();
        if (runs.empty()) continue;
        run = &runs.back();
        const int tower = stackrun::VisibleTowerCubes();
        const Player* player = Player::GetInstance();
        const float z = player ? player->GetTransform().Position().z : 0;
        if (!pastGate && z >= gateZ) pastGate = true, result.towerAtGate = tower;
        result.towerMax = std::max(result.towerMax, tower);
        // The margin: the lowest the tower fell to (after water, an obstacle or a shot) before
        // the finish gate; the finish itself spends the tower on purpose.
        if (!pastGate && tower < previous) {
            result.towerMin = dropped ? std::min(result.towerMin, tower) : tower;
            dropped = true;
        }
        previous = tower;
        if ((session->Frames() - 1 - run->startFrame) % kTraceEvery == 0) result.towerTrace.push_back(tower);
        if (!run->Going()) {
            if (run->Lost()) result.lostAtZ = z;
            break;
        }
    }
    if (!dropped) result.towerMin = pastGate ? result.towerAtGate : previous;
    if (!run) run = session->Runs().Runs().empty() ? nullptr : &session->Runs().Runs().back();
    result.towerEnd = stackrun::VisibleTowerCubes();
    result.frames =
        run ? (run->Going() ? session->Frames() : run->endFrame) - run->startFrame : session->Frames();
    result.coins = run ? run->coins : 0;
    if (run && run->Won()) {
        result.outcome = "won";
        result.multiplier = std::atoi(run->multiplier.c_str()); // "4X"
    } else if (run && run->Lost()) {
        result.outcome = "lost";
        result.lostAtColumn = static_cast<int>(std::lround(result.lostAtZ / runner::ColumnLength));
        const bool wallHit = log.Contains("GAME OVER");
        result.lostTo = Cause(level, result.lostAtColumn, wallHit);
    } else {
        result.outcome = "timeout";
    }
    session.reset();
    return result;
}

// The level images the game would load from `folder`, in play order (file names sorted,
// undecodable files skipped, as the content does).
std::vector<std::filesystem::path> PlayableLevels(const std::filesystem::path& folder) {
    std::vector<std::string> skipped;
    std::vector<std::filesystem::path> files;
    for (const auto& level : content::runner::LoadLevelFolder(folder, skipped))
        files.push_back(level.path);
    return files;
}

} // namespace

PlaytestReport Playtest(const std::vector<std::filesystem::path>& files, const PlaytestOptions& options) {
    PlaytestReport report;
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
        for (int s = 1; s <= options.seeds; ++s) {
            PlaytestRun run =
                PlayOnce(*image.Value(), folder, level.level, static_cast<std::uint32_t>(s), options);
            if (run.outcome.starts_with("error: ")) { // the session could not start; nor will the next
                level.error = run.outcome.substr(7);
                level.runs.clear();
                break;
            }
            level.won += run.outcome == "won";
            level.runs.push_back(std::move(run));
        }
        report.levels.push_back(std::move(level));
    }
    return report;
}

std::string FormatPlaytest(const PlaytestReport& report) {
    std::string text;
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

} // namespace leveltool
