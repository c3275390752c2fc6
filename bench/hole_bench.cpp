// The hole scene's cost: one headless frame of its busiest level with the hole parked at the
// edge of a set (the magnet working on the cubes around it, the loose crates of the level
// simulated, every obstacle alive; no rendering), and a level start (the reset, every set
// spawning over its two frames, the first physics step).
#include <benchmark/benchmark.h>

#include <cstddef>

#include "bench/support/AllocationCounter.h"
#include "content/Content.h"
#include "content/hole/HoleScene.h"
#include "framework/AutoLoader.h"
#include "framework/PoolsManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/Player.h"
#include "platform/app/EngineServices.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/storage/PlayerPrefs.h"
#include "template/obstacles/Obstacle.h"
#include "template/settings/GenerationManager.h"

namespace {

std::size_t LiveObstacles() {
    using Torvane::Pool::PoolsManager;
    return PoolsManager::GetActiveElements<Gulfway::ObstacleCube>().size() +
           PoolsManager::GetActiveElements<Gulfway::ObstacleBlack>().size() +
           PoolsManager::GetActiveElements<Gulfway::ObstacleCoin>().size();
}

struct HoleWorld {
    engine::Runtime runtime;
    engine::EngineServices services{runtime};

    explicit HoleWorld(int level) {
        engine::Debug::SetEchoToStderr(false);
        engine::Random::InitState(3);
        GameManager::isGameStarted = GameManager::isGameFailed = GameManager::isGameSucceed = false;
        content::RegisterAll({});
        Torvane::Core::AutoLoader::LoadAutoLoadableObjects();
        engine::PlayerPrefs::SetInt(Gulfway::LevelsManager::levelIndexKey, level);
        engine::SceneManager::LoadScene(content::hole::SceneName);
    }
    ~HoleWorld() { runtime.DestroySceneObjects(); }
    void Frame() { runtime.Frame(1.0f / 60); }
};

// The level with the most data-described obstacles.
int BusiestLevel() {
    HoleWorld probe(0);
    int best = 0;
    std::size_t most = 0;
    for (int level = 0; level < Gulfway::LevelsManager::GetLevelsCount(); ++level) {
        engine::PlayerPrefs::SetInt(Gulfway::LevelsManager::levelIndexKey, level);
        engine::GameObject::Find(content::hole::ManagersName)->GetComponent<GameManager>()->ResetGame();
        probe.Frame();
        probe.Frame();
        if (LiveObstacles() > most) {
            most = LiveObstacles();
            best = level;
        }
    }
    return best;
}

void BM_HoleFrame(benchmark::State& state) {
    HoleWorld world(BusiestLevel());
    world.Frame();
    world.Frame();
    // Before the tap nothing moves the player: park it so the hole stands 2.5 units short of
    // the first set, its magnet reaching into the set, its mouth not.
    Player* player = Player::GetInstance();
    const float firstSet = static_cast<float>(Gulfway::GenerationManager::GetStartObstaclePosition());
    player->SetPositionZ(firstSet - 2.5f - content::hole::HoleAhead);
    for (int i = 0; i < 240; ++i) // loose crates settle, pools and tweens reach their sizes
        world.Frame();
    benchsupport::AllocationScope allocations;
    for (auto _ : state)
        world.Frame();
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
    state.counters["obstacles"] = static_cast<double>(LiveObstacles());
    state.counters["swallowed"] = content::hole::CurrentFigures().swallowed;
}
BENCHMARK(BM_HoleFrame)->Unit(benchmark::kMicrosecond);

void BM_HoleLevelStart(benchmark::State& state) {
    HoleWorld world(BusiestLevel());
    GameManager* flow = engine::GameObject::Find(content::hole::ManagersName)->GetComponent<GameManager>();
    world.Frame();
    world.Frame();
    for (auto _ : state) {
        flow->ResetGame(); // back to the pools, the road, the sets and the finish laid again
        world.Frame();     // the sets' first 30 each, the first physics step; the old sets go
        world.Frame();     // the rest of every set
    }
    state.counters["obstacles"] = static_cast<double>(LiveObstacles());
}
BENCHMARK(BM_HoleLevelStart)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
