#include "app/leveltool/Playtest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/AutoplayBot.h"
#include "app/Report.h"
#include "app/RunTracker.h"
#include "app/leveltool/LevelCheck.h"
#include "content/runner/LevelSource.h"
#include "content/runner/RunnerScene.h"
#include "framework/AutoLoader.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/Player.h"
#include "game/level/LevelTiles.h"
#include "platform/app/EngineServices.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/storage/PlayerPrefs.h"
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

int MultiplierOf(const std::string& text) {
    return std::atoi(text.c_str()); // "4X"
}

// One run of the bot on one level: a fresh runtime with in-memory progress, the level in its
// own slot (the road's length depends on it), played until the first run ends.
PlaytestRun PlayOnce(const std::shared_ptr<const engine::Texture>& level, int slot, std::uint32_t seed,
                     const PlaytestOptions& options) {
    PlaytestRun result;
    result.seed = seed;
    engine::LogCapture log;
    GameManager::isGameStarted = GameManager::isGameFailed = GameManager::isGameSucceed = false;
    Gulfway::LevelsManager::currentLevelIndex = 0;
    engine::Random::InitState(seed);
    engine::Runtime runtime;
    {
        engine::EngineServices services(runtime, {.headlessAudio = true});
        Torvane::Core::AutoLoader::LoadAutoLoadableObjects();
        engine::PlayerPrefs::SetInt(Gulfway::LevelsManager::levelIndexKey, slot - 1);
        content::runner::Register(
            std::vector<std::shared_ptr<const engine::Texture>>(static_cast<std::size_t>(slot), level));
        engine::SceneManager::LoadScene(content::runner::SceneName);

        stackrun::AutoplayBot bot(services.input);
        stackrun::RunTracker tracker;
        engine::HeadlessDriver driver(runtime);
        const std::size_t logBefore = log.Entries().size();
        bool collected = false;
        int frame = 0;
        for (; frame < options.maxFrames; ++frame) {
            bot.BeforeFrame(frame);
            driver.Step();
            tracker.Observe(frame);
            const auto& runs = tracker.Runs();
            if (runs.empty()) continue;
            const int tower = stackrun::VisibleTowerCubes();
            result.towerMax = std::max(result.towerMax, tower);
            if (tower > 0 && !collected) collected = true, result.towerMin = tower;
            if (collected) result.towerMin = std::min(result.towerMin, tower);
            if ((frame - runs.back().startFrame) % kTraceEvery == 0) result.towerTrace.push_back(tower);
            if (runs.back().outcome != "running") break;
        }
        tracker.Finish(frame);
        const auto& runs = tracker.Runs();
        const stackrun::RunRecord* run = runs.empty() ? nullptr : &runs.back();
        result.towerEnd = stackrun::VisibleTowerCubes();
        result.frames = run ? run->endFrame - run->startFrame : frame;
        result.coins = run ? run->coins : 0;
        if (run && run->outcome == "succeeded") {
            result.outcome = "won";
            result.multiplier = MultiplierOf(run->multiplier);
        } else if (run && run->outcome == "failed") {
            result.outcome = "lost";
            if (Player* player = Player::GetInstance()) result.lostAtZ = player->GetTransform().Position().z;
            result.lostAtColumn = static_cast<int>(std::lround(result.lostAtZ / LevelTiles::ColumnLength));
            bool wallHit = false;
            for (std::size_t i = logBefore; i < log.Entries().size(); ++i)
                wallHit = wallHit || log.Entries()[i].message == "GAME OVER";
            result.lostTo = Cause(*level, result.lostAtColumn, wallHit);
        } else {
            result.outcome = "timeout";
        }
        runtime.DestroySceneObjects();
    }
    GameManager::isGameStarted = GameManager::isGameFailed = GameManager::isGameSucceed = false;
    return result;
}

} // namespace

PlaytestReport Playtest(const std::vector<std::filesystem::path>& files, const PlaytestOptions& options) {
    PlaytestReport report;
    for (const auto& file : files) {
        LevelPlaytest level;
        level.file = file.string();
        level.level = std::max(1, LevelNumberOf(file));
        const CheckReport check = CheckFile(file);
        auto image = engine::PngDecoder::DecodeFile(file);
        if (!image || !check.Passed()) {
            level.error = !image
                              ? image.Error()
                              : "the level does not pass check (" + std::to_string(check.errors) + " errors)";
            report.levels.push_back(std::move(level));
            continue;
        }
        std::shared_ptr<const engine::Texture> texture = std::move(image).Value();
        for (int s = 1; s <= options.seeds; ++s) {
            PlaytestRun run = PlayOnce(texture, level.level, static_cast<std::uint32_t>(s), options);
            level.won += run.outcome == "won";
            level.runs.push_back(std::move(run));
        }
        report.levels.push_back(std::move(level));
    }
    return report;
}

std::string FormatPlaytest(const PlaytestReport& report) {
    std::string text;
    char line[256];
    std::snprintf(line, sizeof line, "%-24s %5s %4s  %-8s %-16s %6s %6s %6s %6s %4s %7s\n", "level", "slot",
                  "seed", "outcome", "lost at", "tower", "margin", "end", "coins", "mult", "frames");
    text += line;
    for (const LevelPlaytest& level : report.levels) {
        const std::string name = std::filesystem::path(level.file).filename().string();
        if (!level.error.empty()) {
            text += name + ": not played: " + level.error + "\n";
            continue;
        }
        for (const PlaytestRun& run : level.runs) {
            std::string where = "-";
            if (run.outcome == "lost") where = "col " + std::to_string(run.lostAtColumn) + " " + run.lostTo;
            std::snprintf(line, sizeof line, "%-24s %5d %4u  %-8s %-16s %6d %6d %6d %6d %4s %7d\n",
                          name.c_str(), level.level, run.seed, run.outcome.c_str(), where.c_str(),
                          run.towerMax, run.towerMin, run.towerEnd, run.coins,
                          run.multiplier ? (std::to_string(run.multiplier) + "X").c_str() : "-", run.frames);
            text += line;
        }
        std::snprintf(line, sizeof line, "%-24s won %d of %zu%s\n", name.c_str(), level.won,
                      level.runs.size(), level.won == 0 ? "  NEVER WON" : "");
        text += line;
    }
    return text;
}

} // namespace leveltool
