// The runner scene played end to end: a scripted run down one lane shows the whole road of a
// cube tile, a wall shot down by the gun, a stripping obstacle and a win at a multiplier with
// the right coins; the next run, without cubes, dies on a wall. And the first level, seen
// the way a player sees it when it starts.
#include <gtest/gtest.h>

#include <cmath>

#include "content/runner/RunnerScene.h"
#include "content/runner/levels/LevelSource.h"
#include "framework/Events.h"
#include "game/common/Names.h"
#include "game/common/UI.h"
#include "game/flow/CoinManager.h"
#include "game/flow/GameManager.h"
#include "platform/app/OffscreenRenderer.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "tests/game/level/RunnerTestKit.h"
#include "tests/support/GlDriverPin.h"

using namespace engine;
using namespace runnertest;

namespace {

int gFinished = 0;
void OnFinished() {
    ++gFinished;
}

} // namespace

class RunnerScene : public gametest::GameFixture {
protected:
    void SetUp() override {
        gFinished = 0;
        Torvane::Events::LevelFinished += OnFinished;
    }
    void TearDown() override { Torvane::Events::LevelFinished -= OnFinished; }
};

TEST_F(RunnerScene, AScriptedRunCollectsShootsLosesCubesAndWinsAtAMultiplier) {
    const Color32 softWall = content::runner::WallStackColors()[1]; // 6 to 9 hit points
    // The runner keeps to the second lane: 20 cubes, 2 coins, a wall, a spike block, the finish.
    const std::string lane = "...cccccccccccc...oo.cccccccc"
                             ".....w.....e...F";
    const std::string empty(lane.size(), '.');
    auto first = gametest::LevelFromRows({empty, lane, empty, empty}, softWall);
    // The second run: no cube to shoot with, and a wall in the way.
    auto second =
        gametest::LevelFromRows({"............", "........w...", "............", "............"}, softWall);
    LoadRunner({first, second});
    Frames(3);
    const int balanceBefore = Gulfway::CoinManager::GetCoinsCount();
    const std::size_t cubesOnRoad = LentCount("CubesHolder");
    ASSERT_EQ(cubesOnRoad, 20u);
    GameObject* wall = Lent("WallStackHolders").at(0);
    Tap();
    Frames(1);

    // The road of one cube tile: from the road to the tower.
    const int sounds = static_cast<int>(services->audio.PlayedCount());
    ASSERT_GT(driver.RunUntil([&] { return LentCount("CubesHolder") < cubesOnRoad; }, 200), 0);
    Frames(2);
    EXPECT_EQ(TowerY(), kTowerStart + 0.25f);
    EXPECT_EQ(CubeEnabler::VisibleTowerCubes(), 1);
    EXPECT_EQ(LentCount("FloatingPlusOneHolder"), 1u);
    {
        const Vector3 plusOne = Lent("FloatingPlusOneHolder").at(0)->GetTransform().Position();
        const Vector3 head = Named(names::StickMan).GetTransform().Find("Head")->Position();
        EXPECT_NEAR(plusOne.x, head.x, 0.01f) << "in the runner's lane";
        EXPECT_GT(plusOne.y, head.y) << "rising from the top of the tower";
        // Steered a lane over while it rises, it keeps over the tower.
        Transform& steered = Named(names::Hole).GetTransform();
        const Vector3 was = steered.Position();
        steered.SetPosition(was + Vector3(3, 0, 0));
        EXPECT_NEAR(Lent("FloatingPlusOneHolder").at(0)->GetTransform().Position().x,
                    Named(names::StickMan).GetTransform().Find("Head")->Position().x, 0.01f);
        steered.SetPosition(was);
    }
    EXPECT_GT(Named(names::Effects).GetTransform().GetChild(0).LocalScale().x, 0.0f) << "the rings pulse";
    EXPECT_GT(static_cast<int>(services->audio.PlayedCount()), sounds) << "the paced cube sound";

    // On to the finish, watching the tower, the wall and the floating texts.
    int mostCubes = 0;
    bool stripped = false, wallBrokenInTime = false;
    for (int f = 0; f < 60 * 30 && gFinished == 0 && !GameManager::isGameFailed; ++f) {
        Frames(1);
        mostCubes = std::max(mostCubes, CubeEnabler::VisibleTowerCubes());
        for (GameObject* text : Lent("FloatingMinusHolder"))
            stripped = stripped || text->GetComponentInChildren<TextBase>(true)->GetText() == "-3";
        if (!wall->ActiveSelf() && PlayerT().Position().z < 3 * 34 - 5) wallBrokenInTime = true;
    }
    ASSERT_FALSE(GameManager::isGameFailed);
    ASSERT_EQ(gFinished, 1);
    EXPECT_EQ(LentCount("CubesHolder"), 0u) << "every cube of the lane was collected";
    EXPECT_GE(mostCubes, 12);
    EXPECT_TRUE(wallBrokenInTime) << "the gun broke the wall before the runner reached it";
    EXPECT_TRUE(stripped) << "the spike block took three cubes";
    EXPECT_EQ(log.Count("GAME OVER"), 0u);
    EXPECT_EQ(log.Count("FINISH................"), 1u);

    const UI& ui = *UI::In();
    const int score = std::stoi(ui.txtScore->GetText());
    const int n = Collector().WhichMultiplier();
    EXPECT_GE(score, 3) << "a 6 to 9 point wall takes 3 to 5 hits";
    EXPECT_LE(score, 5);
    EXPECT_GE(n, 1);
    EXPECT_EQ(ui.successMultiplierText->GetText(), std::to_string(n) + "X");
    EXPECT_EQ(ui.txtTotalScore->GetText(), std::to_string(2 + score * n));
    EXPECT_EQ(Gulfway::CoinManager::GetCoinsCount(), balanceBefore + 2 + score * n);
    EXPECT_TRUE(GameManager::isGameSucceed);

    // The next run has no cube to fire and runs into its wall.
    Frames(30);
    Tap();
    Frames(3);
    Tap();
    Frames(1);
    ASSERT_TRUE(GameManager::IsRunning());
    driver.RunUntil([] { return GameManager::isGameFailed; }, 60 * 10);
    EXPECT_TRUE(GameManager::isGameFailed);
    EXPECT_EQ(log.Count("GAME OVER"), 1u);
    EXPECT_EQ(std::stoi(UI::In()->txtScore->GetText()), 0) << "nothing was shot";
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
}

TEST_F(RunnerScene, TheFirstLevelAtItsStartShowsTheRoadTheRunnerAndTilesAhead) {
    OffscreenRenderer offscreen(540, 960);
    if (!offscreen.Open()) GTEST_SKIP() << "no offscreen GL context";
    enginetest::KeepGlDriverLoaded();
    auto levels =
        content::runner::LoadLevelImages(std::filesystem::path(STACKRUN_SOURCE_DIR) / "assets" / "levels");
    ASSERT_FALSE(levels.empty());
    LoadRunner(levels);
    Frames(3);
    auto image = offscreen.Render(services->render);
    ASSERT_TRUE(image);
    Camera& camera = *Camera::Main();
    auto sample = [&](Vector3 world, const char* what) {
        const Vector3 s = camera.WorldToScreenPoint(world);
        EXPECT_GT(s.z, 0) << what << " is behind the camera";
        const int x = static_cast<int>(std::lround(s.x)), y = static_cast<int>(std::lround(s.y));
        EXPECT_TRUE(x >= 0 && x < image->Width() && y >= 0 && y < image->Height())
            << what << " is off screen";
        return image->GetPixel(std::clamp(x, 0, image->Width() - 1), std::clamp(y, 0, image->Height() - 1));
    };
    // The road between the runner and the first tiles: a grey-blue surface.
    const Color32 road = sample({1.5f, 0, 9}, "the road");
    EXPECT_LT(std::abs(road.r - road.b), 60);
    EXPECT_LT(road.r, 170);
    EXPECT_GT(road.b, 40);
    // The runner's figure, standing on the road.
    const Vector3 body = Named("Body").GetTransform().Position() + Vector3(0, 0.35f, 0);
    const Color32 man = sample(body, "the runner");
    EXPECT_GT(man.b, man.r + 60) << "the figure's blue";
    // The first cubes of the level, two rows ahead in the second lane.
    const Color32 cube = sample({0, 0.3f, 12}, "a cube ahead");
    EXPECT_GT(cube.r, 170);
    EXPECT_LT(cube.b, 140) << "the tower's warm colour";
    // A coin further on, in the first lane.
    const Color32 coin = sample({-3, 0.85f, 42}, "a coin ahead");
    EXPECT_GT(coin.r, 150);
    EXPECT_GT(coin.g, 110);
    EXPECT_LT(coin.b, 120);
}
