// The runner's pools are filled after its scene is built, not while it is: as work ahead while a
// window keeps the first frame waiting, a few copies a frame otherwise (the effects' pools, which
// a run takes from, first), and a level start or a run afterwards copies nothing either way.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <numeric>

#include "content/runner/PoolWarmUp.h"
#include "content/runner/RunnerScene.h"
#include "game/common/Names.h"
#include "platform/core/SceneManager.h"
#include "tests/game/GameFixture.h"
#include "tests/game/content/RunnerPools.h"

using content::runner::PoolWarmUp;

namespace {

using gametest::kRunnerEffectPools;
using gametest::kRunnerTilePools;

class PoolWarmUpTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        // Loaded as the game loads it: nothing filled yet.
        content::runner::Register(content::runner::LoadLevelImages(
            std::filesystem::path(STACKRUN_SOURCE_DIR) / "assets" / "levels"));
        engine::SceneManager::LoadScene(content::runner::SceneName);
        ASSERT_NE(PoolWarmUp(), nullptr);
    }
    template <std::size_t N>
    std::size_t Live(const std::array<const char*, N>& names) {
        return std::accumulate(
            names.begin(), names.end(), std::size_t{0},
            [&](std::size_t sum, const char* pool) { return sum + services->pools.LiveCount(pool); });
    }
    std::size_t Live() { return Live(kRunnerEffectPools) + Live(kRunnerTilePools); }
};

TEST_F(PoolWarmUpTest, HeadlessTheStartScreenFillsAFewCopiesAFrameEffectsFirstUntilEveryPoolIsFull) {
    Frames(1); // lays out the first level, its tiles made as it asks for them
    int frames = 1;
    bool tilesBegun = false;
    while (PoolWarmUp()->Enabled() && frames < 600) {
        const std::size_t effects = Live(kRunnerEffectPools), tiles = Live(kRunnerTilePools);
        Frames(1);
        ++frames;
        const std::size_t effectsMade = Live(kRunnerEffectPools) - effects,
                          tilesMade = Live(kRunnerTilePools) - tiles;
        EXPECT_LE(effectsMade + tilesMade, PoolWarmUp::CopiesPerFrame) << "frame " << frames;
        if (tilesBegun) {
            EXPECT_EQ(effectsMade, 0u) << "the effects' pools were full first; frame " << frames;
        }
        tilesBegun = tilesBegun || tilesMade > 0;
    }
    EXPECT_TRUE(tilesBegun);
    EXPECT_FALSE(PoolWarmUp()->Enabled()) << "switched off once done";
    EXPECT_LT(frames, 60) << "within the start screen's first second";
    const std::size_t full = Live();
    EXPECT_FALSE(PoolWarmUp()->WarmSome(1));
    Frames(1);
    EXPECT_EQ(Live(), full);
}

TEST_F(PoolWarmUpTest, AWindowsWaitFillsEveryPoolBeforeTheFirstFrameWhichThenCopiesNothing) {
    const std::size_t before = Live();
    int steps = 0;
    while (services->render.DoNextAhead()) // what a window's stand-in does while the window is made
        ++steps;
    EXPECT_GT(steps, 1) << "a little at a time, so a window that is ready is taken at once";
    EXPECT_GT(Live(), before);
    EXPECT_FALSE(PoolWarmUp()->WarmSome(1)) << "every pool full";
    const std::size_t full = Live();
    Frames(1); // the first level laid out from the filled pools
    EXPECT_EQ(Live(), full);
    EXPECT_FALSE(PoolWarmUp()->Enabled());
}

TEST_F(PoolWarmUpTest, AFrameAsksMoreOfAPoolThanIsFilledYetAndTheRestIsMadeAsItIsAsked) {
    // The first frame's level takes what it needs before the filling is done; the counts reached
    // at the end are the same as when every pool was full first.
    Frames(1);
    while (PoolWarmUp()->WarmSome(std::size_t{1} << 20)) {
    }
    const std::size_t spread = Live();
    SetUp();
    while (PoolWarmUp()->WarmSome(std::size_t{1} << 20)) {
    }
    Frames(1);
    EXPECT_EQ(Live(), spread);
}

} // namespace
