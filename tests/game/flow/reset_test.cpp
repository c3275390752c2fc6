// A reset leaves nothing of the last run alive: however soon the tap comes after a loss (by
// water, by a wall) or a win, the next level starts as a fresh scene does, and stays so while
// the last run's timers would still have been running.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "content/runner/levels/LevelSource.h"
#include "framework/Events.h"
#include "game/common/Names.h"
#include "game/flow/GameManager.h"
#include "game/stack/CubeEnabler.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/game/level/RunnerTestKit.h"

using namespace engine;
using namespace runnertest;

namespace {

// What a player sees of a level before the first tap, level-independent.
std::string StartState() {
    // Text lets one comparison cover the whole state, and a mismatch prints both versions. The
    // stream's default of six significant digits hides smaller float differences.
    std::ostringstream s;
    const Transform& camera = Camera::Main()->GetTransform();
    s << "tower y " << TowerY() << ", visible " << CubeEnabler::VisibleTowerCubes() << ", tower z "
      << Stacks().LocalPosition().z << "\nrunner " << PlayerT().Position().x << " " << PlayerT().Position().y
      << " " << PlayerT().Position().z << ", hole x " << Named(names::Hole).GetTransform().Position().x
      << "\ncamera " << camera.LocalPosition().x << " " << camera.LocalPosition().y << " "
      << camera.LocalPosition().z << " fov " << Camera::Main()->fieldOfView << "\ntime scale "
      << Time::TimeScale() << ", shots " << Named(names::Bullets).GetTransform().ChildCount() << ", floating "
      << LentCount("FloatingPlusOneHolder") + LentCount("FloatingMinusHolder");
    return s.str();
}

int gPaused = 0, gResumed = 0;
void OnPaused() {
    ++gPaused;
}
void OnResumed() {
    ++gResumed;
}

// One way for a run to end. The rows of a case have the same width, 40 columns, which is why each
// obstacle string is filled up with dots.
struct Case {
    const char* name;
    std::vector<std::string> rows; // the runner keeps to the second row
    bool win;
};

} // namespace

class Reset : public gametest::GameFixture {};

TEST_F(Reset, ATapOneFrameAfterTheEndStartsTheNextLevelAsAFreshSceneDoes) {
    const std::string far(40, '.');
    const Case cases[] = {
        {"a loss by water", {far, "......WWWW" + std::string(30, '.'), far, far}, false},
        {"a loss by a wall, shots in flight",
         {far, "..cccccc..........w" + std::string(21, '.'), far, far},
         false},
        {"a win", {far, "..cccccc..F" + std::string(29, '.'), far, far}, true},
    };
    const Color32 hardWall = content::runner::WallStackColors().back();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime.DestroySceneObjects();
        // These flags and the level index are static and survive the destroyed scene, so each case
        // has to put them back itself.
        GameManager::isGameStarted = GameManager::isGameFailed = GameManager::isGameSucceed = false;
        Gulfway::LevelsManager::currentLevelIndex = 0;
        auto level = gametest::LevelFromRows(c.rows, hardWall);
        // The level is given twice because a win moves on to the second and a loss replays the
        // first. With both alike, one start state serves for either ending.
        LoadRunner({level, level});
        Frames(3);
        // The reference for the rest of the case. Holding it for 60 more frames shows it was not
        // taken in the middle of a motion, which would make the later comparisons meaningless.
        const std::string fresh = StartState();
        Frames(60);
        ASSERT_EQ(StartState(), fresh) << "a fresh scene holds still before the first tap";

        Tap();
        // Gives up after 2400 frames, so the flags are checked again below to tell an ending from
        // a timeout.
        const int ended =
            driver.RunUntil([] { return GameManager::isGameFailed || GameManager::isGameSucceed; }, 60 * 40);
        ASSERT_TRUE(GameManager::isGameFailed || GameManager::isGameSucceed)
            << "after " << ended << " frames";
        ASSERT_EQ(GameManager::isGameSucceed, c.win);
        Frames(1);
        Tap(); // the worst moment: the end's motions and timers have only just begun
        Frames(3);
        // The tap that resets must not also start the next run.
        EXPECT_FALSE(GameManager::isGameStarted);
        EXPECT_EQ(StartState(), fresh) << "just after the reset";
        Frames(150); // longer than any of the last run's slowed motions
        EXPECT_EQ(StartState(), fresh) << "once the last run's timers would have run out";
    }
}

TEST_F(Reset, TwoResetRequestsInOneFrameLayTheLevelOutOnce) {
    const std::string far(30, '.');
    auto level = gametest::LevelFromRows({far, ".......w" + std::string(22, '.'), far, far});
    LoadRunner({level});
    Frames(3);
    Tap();
    ASSERT_GT(driver.RunUntil([] { return GameManager::isGameFailed; }, 60 * 20), 0);
    Frames(60);
    // Drops the line logged by the scene's own first load, so the count below covers only the two
    // requests.
    log.Clear();
    services->input.QueueKeyTap(KeyCode::R); // the R key and a tap in the same frame
    Tap();
    Frames(3);
    EXPECT_EQ(log.Count("LOAD LEVEL :: 0001.png"), 1u);
    // The level has a single wall, so a second layout on top of the first would lend out two
    // stacks.
    EXPECT_EQ(LentCount("WallStackHolders"), 1u);
}

TEST_F(Reset, AwayFromTheGameEverythingHoldsStillAndPlayResumesWhereItWas) {
    const std::string far(60, '.');
    // Cubes fill columns 4 to 27, a long stretch ahead of the runner, so a game that kept running
    // while away would be likely to change the tower.
    auto level =
        gametest::LevelFromRows({far, "....cccccccccccccccccccccccc" + std::string(32, '.'), far, far});
    LoadRunner({level});
    Frames(3);
    Tap();
    Frames(40);
    ASSERT_TRUE(GameManager::IsRunning());
    gPaused = gResumed = 0;
    Torvane::Events::ApplicationPaused += OnPaused;
    Torvane::Events::ApplicationResumed += OnResumed;

    // Both ways of leaving are tried in turn within one run, so the second pass starts from where
    // the first resumed.
    for (const bool minimise : {false, true}) {
        SCOPED_TRACE(minimise ? "minimised" : "focus lost");
        const float z = PlayerT().Position().z, tower = TowerY();
        const double clock = Time::GameTime();
        minimise ? driver.SendPause(true) : driver.SendFocus(false);
        Frames(120);
        // Exact equality on floats is meant here: a single step taken while away would change the
        // value.
        EXPECT_EQ(PlayerT().Position().z, z) << "the runner holds still";
        EXPECT_EQ(TowerY(), tower) << "nothing is collected";
        EXPECT_EQ(Time::GameTime(), clock) << "game time stops";
        minimise ? driver.SendPause(false) : driver.SendFocus(true);
        Frames(10);
        EXPECT_GT(PlayerT().Position().z, z) << "play resumes where it was";
        // The upper bound rules out a jump that makes up for the 120 frames spent away.
        EXPECT_LT(PlayerT().Position().z, z + 2.0f);
    }
    // One event for each pass of the loop, so losing focus and being minimised each raise it once.
    EXPECT_EQ(gPaused, 2) << "the pause events are raised as before";
    EXPECT_EQ(gResumed, 2);
    Torvane::Events::ApplicationPaused -= OnPaused;
    Torvane::Events::ApplicationResumed -= OnResumed;
}

// Progress is the runner's z divided by the finish's z. If the two finishes lay at 30 and 60, a
// runner at 15 would have 0.5 in the first level and 0.25 in the second. A finish position kept
// from the first level would still give 0.5.
TEST_F(Reset, TheLevelProgressFollowsEachLevelsFinish) {
    const std::string far(40, '.');
    auto near = gametest::LevelFromRows({far, "..........F" + std::string(29, '.'), far, far});
    auto away = gametest::LevelFromRows({far, "....................F" + std::string(19, '.'), far, far});
    LoadRunner({near, away});
    Frames(3);
    const float nearZ = Named(names::Finish).GetTransform().Position().z;
    PlayerT().SetPosition({0, 0.5f, nearZ / 2});
    EXPECT_FLOAT_EQ(Gulfway::LevelsManager::GetLevelProgress(), 0.5f);
    PlayerPrefs::SetInt(Gulfway::LevelsManager::levelIndexKey, 1); // the next level, as after a win
    services->input.QueueKeyTap(KeyCode::R);
    Frames(3);
    const float awayZ = Named(names::Finish).GetTransform().Position().z;
    // Without this the last comparison could pass with both finishes at the same place.
    ASSERT_GT(awayZ, nearZ);
    PlayerT().SetPosition({0, 0.5f, nearZ / 2});
    EXPECT_FLOAT_EQ(Gulfway::LevelsManager::GetLevelProgress(), nearZ / 2 / awayZ);
    Named(names::Finish).SetActive(false); // no finish at all: no progress
    EXPECT_EQ(Gulfway::LevelsManager::GetLevelProgress(), 0.0f);
}
