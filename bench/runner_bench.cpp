// The runner scene's cost: one headless frame in the middle of level 3 (every component,
// physics and tweens; no rendering), the same frame on level 3 stretched to N times its length
// (it should cost what is near the runner, not the level's length), laying out level 3 as the
// deferred load does, a whole level start (reset, load, the first physics step) on level 3
// stretched to N times its tiles, up to the largest level the game accepts, closing the game on
// such a level, the start and frames of the largest level the limits let the game play, and one
// look for overlapping UI elements on the mid-run frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "content/Content.h"
#include "content/common/UiOverlaps.h"
#include "content/runner/LevelFiles.h"
#include "content/runner/RunnerBot.h"
#include "framework/AutoLoader.h"
#include "game/common/Limits.h"
#include "game/common/Runner.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/Player.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelTiles.h"
#include "platform/app/EngineServices.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/UiSystem.h"

namespace {

struct RunnerWorld {
    engine::Runtime runtime;
    engine::EngineServices services{runtime};
    content::runner::RunnerBot bot{services.input};
    int frame = 0;

    RunnerWorld() {
        engine::Debug::SetEchoToStderr(false);
        engine::Random::InitState(3);
        GameManager::isGameStarted = GameManager::isGameFailed = GameManager::isGameSucceed = false;
        Torvane::Core::AutoLoader::LoadAutoLoadableObjects();
        content::RegisterAll({});
        engine::PlayerPrefs::SetInt(Gulfway::LevelsManager::levelIndexKey, 2); // level 3
        engine::SceneManager::LoadScene("Runner");
    }
    ~RunnerWorld() { runtime.DestroySceneObjects(); }

    void Step() {
        bot.BeforeFrame(frame++);
        runtime.Frame(1.0f / 60);
    }
};

// Times the benchmark's frames on `world` and writes the counters: allocations per frame, per
// frame started inside a run (not a menu, a reset or a level's layout, so the running game's own
// figure stays visible), and where the runner ended.
void MeasureFrames(benchmark::State& state, RunnerWorld& world) {
    benchsupport::AllocationScope allocations;
    std::uint64_t runFrames = 0, runAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming(); // the bot's input is not part of the game's frame
        world.bot.BeforeFrame(world.frame++);
        const bool running = GameManager::IsRunning();
        state.ResumeTiming();
        const std::uint64_t before = benchsupport::AllocationCount();
        world.runtime.Frame(1.0f / 60);
        if (running) {
            ++runFrames;
            runAllocations += benchsupport::AllocationCount() - before;
        }
    }
    // Read before the counters are written: adding them allocates.
    const auto frameAllocations = static_cast<double>(allocations.Count());
    state.counters["allocs"] = benchmark::Counter(frameAllocations, benchmark::Counter::kAvgIterations);
    state.counters["runAllocs"] =
        runFrames ? static_cast<double>(runAllocations) / static_cast<double>(runFrames) : 0.0;
    state.counters["runFrames"] = static_cast<double>(runFrames);
    state.counters["playerZ"] =
        Player::GetInstance() ? Player::GetInstance()->GetTransform().Position().z : 0;
}

// Plays until the runner is well into the level (z 200) or the run has ended.
void PlayIntoTheLevel(RunnerWorld& world) {
    for (int i = 0; i < 4000; ++i) {
        world.Step();
        Player* p = Player::GetInstance();
        if (GameManager::IsRunning() && p && p->GetTransform().Position().z > 200) break;
    }
}

void BM_RunnerFrame(benchmark::State& state) {
    RunnerWorld world;
    PlayIntoTheLevel(world);
    if (!GameManager::IsRunning()) state.SkipWithError("the run ended before the middle of level 3");
    MeasureFrames(state, world);
}
BENCHMARK(BM_RunnerFrame)->Unit(benchmark::kMicrosecond);

// One look for overlapping UI elements (the report's uiOverlaps) on the same mid-run frame: its
// peer is BM_RunnerFrame above; the session samples every third frame.
void BM_UiOverlapSample(benchmark::State& state) {
    RunnerWorld world;
    PlayIntoTheLevel(world);
    engine::UiSystem* ui = engine::UiSystem::Find();
    if (!ui) {
        state.SkipWithError("no UI system");
        return;
    }
    content::UiOverlaps overlaps;
    overlaps.Sample(*ui, 540, 960); // the buffers grow once
    benchsupport::AllocationScope allocations;
    for (auto _ : state)
        overlaps.Sample(*ui, 540, 960);
    const auto sampleAllocations = static_cast<double>(allocations.Count());
    state.counters["allocs"] = benchmark::Counter(sampleAllocations, benchmark::Counter::kAvgIterations);
    state.counters["pairs"] = static_cast<double>(overlaps.Pairs().size());
}
BENCHMARK(BM_UiOverlapSample)->Unit(benchmark::kMicrosecond);
// The same 20,000 frames of play every time, so two builds compare like with like.
BENCHMARK(BM_RunnerFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// The same frames once the session has played every shipped level: the bot plays on, untimed,
// until a level starts after each of them has started once, so every pool, list and buffer has
// met the largest level and its effects. What a frame still allocates then is the steady state.
void BM_RunnerFrameAfterEveryLevel(benchmark::State& state) {
    RunnerWorld world;
    const auto levels = static_cast<std::size_t>(std::max(Gulfway::LevelsManager::GetLevelsCount(), 0));
    std::vector<bool> seen(levels, false);
    std::size_t unseen = levels;
    int current = -1;
    bool everyLevelSeen = false;
    // About a minute of play a level; a bot that keeps failing one gets several tries.
    const int budget = static_cast<int>(levels) * 12000;
    for (int i = 0; i < budget && !everyLevelSeen; ++i) {
        world.Step();
        const int index = Gulfway::LevelsManager::GetCurrentLevelIndex();
        if (index == current || index < 0 || static_cast<std::size_t>(index) >= levels) continue;
        current = index;
        everyLevelSeen = unseen == 0; // a level begun after every level had begun once
        if (!seen[static_cast<std::size_t>(index)]) {
            seen[static_cast<std::size_t>(index)] = true;
            --unseen;
        }
    }
    if (!everyLevelSeen) {
        state.SkipWithError("the bot did not reach every shipped level");
        return;
    }
    MeasureFrames(state, world);
    state.counters["levels"] = static_cast<double>(levels);
}
BENCHMARK(BM_RunnerFrameAfterEveryLevel)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_LoadMap(benchmark::State& state) {
    RunnerWorld world;
    world.Step();
    world.Step();
    Player* player = Player::GetInstance();
    LevelLoader* loader = LevelLoader::_instance.Get();
    if (!player || !loader) {
        state.SkipWithError("no runner scene");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        player->OnGamePreReset(); // gives every tile back, as a reset does
        player->CancelInvoke("LateLoadMap");
        world.runtime.Frame(1.0f / 60); // end of frame: the enemies of the last load die
        state.ResumeTiming();
        loader->LoadMap();
    }
}
BENCHMARK(BM_LoadMap)->Unit(benchmark::kMicrosecond);

// Level 3's first 90 columns repeated `times` times: the same mix of tiles, N times as many;
// with `finish`, then level 3's last columns (its water and finish), so the level can be won.
constexpr int kStretchColumns = 90;
std::shared_ptr<const engine::Texture> Stretched(const engine::Texture& level, int times,
                                                 bool finish = false) {
    const int h = level.Height();
    const int tail = finish ? std::max(level.Width() - kStretchColumns, 0) : 0;
    const int w = kStretchColumns * times + tail;
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int from =
                x < kStretchColumns * times ? x % kStretchColumns : x - kStretchColumns * (times - 1);
            pixels[static_cast<std::size_t>(x + y * w)] = level.GetPixel(from, y);
        }
    auto out = std::make_shared<engine::Texture>();
    out->SetPixels32(w, h, std::move(pixels));
    return out;
}

// The most times level 3's first 90 columns and its finish (6 columns) fit in the largest level image
// the game accepts (follows the limit).
constexpr int kLargestStretch = (limits::LevelColumns - 6) / kStretchColumns;

// The scene's GameManager (on "Managers"), or null.
GameManager* Manager() {
    engine::GameObject* managers = engine::GameObject::Find("Managers");
    return managers ? managers->GetComponent<GameManager>() : nullptr;
}

// The level loader when the runner scene is up with a level 3 to stretch; else the benchmark is
// skipped and null.
LevelLoader* LoaderWithLevel3(benchmark::State& state) {
    LevelLoader* loader = LevelLoader::_instance.Get();
    if (!loader || !Manager() || loader->levels.size() < 3 || !loader->levels[2]) {
        state.SkipWithError("no runner scene with level 3");
        return nullptr;
    }
    return loader;
}

// The steady frame of a level `range(0)` times as long as level 3's start: only frames with the
// runner between z = 30 and 240 (inside the first 90 columns at every length) are timed; past
// them, or when the run ends, the game is reset and played up to z = 30 again, untimed. A frame
// that costs what is near the runner costs the same at every length.
void BM_RunnerFrameByLength(benchmark::State& state) {
    constexpr float kFrom = 30, kTo = 240;
    RunnerWorld world;
    world.Step();
    world.Step();
    LevelLoader* loader = LoaderWithLevel3(state);
    if (!loader) return;
    GameManager* manager = Manager();
    // Every level the stretched one, so a won run plays it again.
    const auto level = Stretched(*loader->levels[2], static_cast<int>(state.range(0)), true);
    for (auto& l : loader->levels)
        l = level;
    const auto runnerZ = [] {
        return Player::GetInstance() ? Player::GetInstance()->GetTransform().Position().z : 0.0f;
    };
    const auto playToStart = [&] {
        manager->ResetGame();
        for (int i = 0; i < 4000 && !(GameManager::IsRunning() && runnerZ() >= kFrom); ++i)
            world.Step();
        return GameManager::IsRunning();
    };
    if (!playToStart()) {
        state.SkipWithError("the run did not start");
        return;
    }
    std::uint64_t passes = 1, stepped = 0;
    benchsupport::AllocationScope allocations;
    for (auto _ : state) {
        state.PauseTiming();
        world.bot.BeforeFrame(world.frame++);
        state.ResumeTiming();
        world.runtime.Frame(1.0f / 60);
        state.PauseTiming();
        stepped += world.services.physics.SteppedObjects();
        state.ResumeTiming();
        if (!GameManager::IsRunning() || runnerZ() > kTo) {
            state.PauseTiming();
            if (!playToStart()) state.SkipWithError("the run did not start again");
            ++passes;
            state.ResumeTiming();
        }
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
    state.counters["passes"] = static_cast<double>(passes);
    state.counters["columns"] = static_cast<double>(level->Width());
    // What the physics steps walk: the same at every length when work follows the runner.
    state.counters["stepped"] =
        benchmark::Counter(static_cast<double>(stepped), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RunnerFrameByLength)
    ->Arg(1)
    ->Arg(16)
    ->Arg(32)
    ->Arg(kLargestStretch)
    ->Unit(benchmark::kMicrosecond);

// A reset from the start screen as the game does it: the reset itself, the frame whose
// scheduled call lays the level out, and the next frame, whose physics step takes in every tile.
void BM_LevelStart(benchmark::State& state) {
    RunnerWorld world;
    world.Step();
    world.Step();
    LevelLoader* loader = LoaderWithLevel3(state);
    if (!loader) return;
    GameManager* manager = Manager();
    loader->levels[2] = Stretched(*loader->levels[2], static_cast<int>(state.range(0)));
    for (int i = 0; i < 3; ++i) { // the first stretched load and its physics step, untimed
        manager->ResetGame();
        world.runtime.Frame(1.0f / 60);
        world.runtime.Frame(1.0f / 60);
    }
    benchsupport::AllocationScope allocations;
    for (auto _ : state) {
        manager->ResetGame();
        world.runtime.Frame(1.0f / 60);
        world.runtime.Frame(1.0f / 60);
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LevelStart)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Arg(32)
    ->Arg(kLargestStretch)
    ->Unit(benchmark::kMicrosecond);

// The most a level may hold: a cube on every lane of every column up to the longest road's end
// (within the objects limit) and its one finish as late as it may stand. The limits are sized so
// that this plays at full frame rate: compare with BM_LevelStart/1 and BM_RunnerFrame.
std::shared_ptr<const engine::Texture> Largest() {
    const int w = static_cast<int>(LevelTiles::RoadEndZ(3) / runner::ColumnLength) + 1;
    const int h = limits::LevelRows;
    auto out = std::make_shared<engine::Texture>(w, h, LevelTiles::CubeColor);
    int finish = 0;
    while (LevelTiles::FinishEndZ(finish + 1) <= LevelTiles::RoadEndZ(3))
        ++finish;
    out->SetPixel(finish, h - 1, LevelTiles::FinishColor);
    return out;
}

// Replaces level 3 of the runner scene with Largest(); false (the benchmark skipped) when the game would
// refuse it, so the figure is always that of the largest level it plays.
bool UseLargestLevel(benchmark::State& state) {
    LevelLoader* loader = LevelLoader::_instance.Get();
    const auto largest = Largest();
    if (const std::string why = content::runner::LevelRefusal(*largest, 3); !why.empty()) {
        state.SkipWithError(("the largest level is refused: " + why).c_str());
        return false;
    }
    if (!loader || loader->levels.size() < 3) {
        state.SkipWithError("no runner scene with level 3");
        return false;
    }
    loader->levels[2] = largest;
    return true;
}

void BM_LevelStartOfTheLargestLevel(benchmark::State& state) {
    RunnerWorld world;
    world.Step();
    world.Step();
    GameManager* manager = Manager();
    if (!manager || !UseLargestLevel(state)) return;
    for (int i = 0; i < 3; ++i) {
        manager->ResetGame();
        world.runtime.Frame(1.0f / 60);
        world.runtime.Frame(1.0f / 60);
    }
    for (auto _ : state) {
        manager->ResetGame();
        world.runtime.Frame(1.0f / 60);
        world.runtime.Frame(1.0f / 60);
    }
}
BENCHMARK(BM_LevelStartOfTheLargestLevel)->Unit(benchmark::kMicrosecond);

void BM_RunnerFrameOnTheLargestLevel(benchmark::State& state) {
    RunnerWorld world;
    world.Step();
    GameManager* manager = Manager();
    if (!manager || !UseLargestLevel(state)) return;
    manager->ResetGame();
    PlayIntoTheLevel(world);
    if (!GameManager::IsRunning()) state.SkipWithError("the run ended before the middle of the level");
    MeasureFrames(state, world);
}
BENCHMARK(BM_RunnerFrameOnTheLargestLevel)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// Closing the game on a laid-out level: the scene's objects, then the services (the physics
// world with every body still in it), on level 3 stretched as above. It should cost what the
// level holds, no more.
void BM_LevelUnload(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<RunnerWorld>();
        world->Step();
        world->Step();
        LevelLoader* loader = LoaderWithLevel3(state);
        if (!loader) break;
        GameManager* manager = Manager();
        loader->levels[2] = Stretched(*loader->levels[2], static_cast<int>(state.range(0)));
        manager->ResetGame();
        world->runtime.Frame(1.0f / 60);
        world->runtime.Frame(1.0f / 60);
        state.ResumeTiming();
        world.reset();
    }
}
BENCHMARK(BM_LevelUnload)->Arg(1)->Arg(16)->Arg(kLargestStretch)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
