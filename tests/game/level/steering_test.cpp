// Steering: the touch pad's report-once drag values, the road's clamp, the separator windows
// and the side table, failure freezing the steering, lane volumes, and the pointer events.
#include <gtest/gtest.h>

#include "framework/Events.h"
#include "game/common/FloatText.h"
#include "game/common/Names.h"
#include "game/flow/GameManager.h"
#include "game/level/InputManager.h"
#include "game/level/Touchpad.h"
#include "platform/core/Time.h"
#include "tests/game/level/RunnerTestKit.h"

using namespace engine;
using namespace runnertest;

namespace {

// Drives the runner's steering at three levels: the touch pad called directly, the steering step
// called alone with chosen inputs, and whole frames fed by queued pointer events. A drag becomes a
// horizontal value that the hole's step reads, scales by 125 and the frame time, and clamps to the
// lanes currently allowed. That allowed range carries over from one step to the next, so the order
// of steps matters within a test. Flags, counters and event lists here are static and outlive a
// scene, so tests set or restore them around their checks.
int gDowns = 0, gUps = 0;
void CountDown() {
    ++gDowns;
}
void CountUp() {
    ++gUps;
}

} // namespace

class Steering : public gametest::GameFixture {
protected:
    void SetUp() override {
        Gulfway::InputManager::horizontal = 0; // process-wide
        LoadRunner({runnertest::EmptyLevel(40)});
        Frames(3); // the level, and the load's move back to the middle lane
    }
    void TearDown() override { GameManager::isGameFailed = false; }

    // Looked up afresh on each call, so it stays valid after a test destroys the scene and loads
    // another.
    Gulfway::Touchpad& Pad() { return *Named(names::Touchpad).GetComponent<Gulfway::Touchpad>(); }
    Transform& HoleT() { return Named(names::Hole).GetTransform(); }

    /// One steering step of `h` from local x `x` with the runner at z: the x it ends at.
    float Steer(float x, float z, float h) {
        // Forward travel is set on the player and sideways offset on its hole, so z and x can be
        // placed independently. No frame runs, which leaves the step's remembered range untouched
        // between calls.
        PlayerT().SetPosition({0, 0.5f, z});
        HoleT().SetLocalPosition({x, 0, 0});
        Gulfway::InputManager::horizontal = h;
        HoleOf().UpdatePosition();
        return HoleT().LocalPosition().x;
    }
};

TEST_F(Steering, EachDragValueIsReportedOnceAndARepeatReadsAsNothing) {
    Gulfway::Touchpad& pad = Pad();
    PointerEventData drag;
    drag.delta = {10, 0};
    pad.OnDrag(drag);
    EXPECT_FLOAT_EQ(pad.GetHorizontal(), 1.22f); // 20 x 10 x 0.0061
    EXPECT_EQ(pad.GetHorizontal(), 0.0f);
    // A repeat is judged by value, so tests that need continuous movement must vary the delta from
    // frame to frame.
    pad.OnDrag(drag); // the very same delta again
    EXPECT_EQ(pad.GetHorizontal(), 0.0f);
    drag.delta = {-4, 50}; // vertical drags are ignored
    pad.OnDrag(drag);
    EXPECT_FLOAT_EQ(pad.GetHorizontal(), -0.488f);
    EXPECT_EQ(pad.GetVertical(), 0.0f);
    pad.OnDrag({.delta = {7, 0}});
    pad.OnPointerUp({});
    EXPECT_EQ(pad.GetHorizontal(), 0.0f) << "a release clears the drag";
}

TEST_F(Steering, ATenPixelDragMovesTheRunnerOnTheNextFrameOnly) {
    const Vector2 centre(static_cast<float>(Screen::Width()) / 2, static_cast<float>(Screen::Height()) / 2);
    // The press gets its own frame to fix the starting point; the later move then yields a delta
    // of 10.
    services->input.QueuePointerDown(centre);
    Frames(1);
    services->input.QueuePointerMove(centre + Vector2(10, 0));
    std::vector<float> steps;
    float x = HoleT().Position().x;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        steps.push_back(HoleT().Position().x - x);
        x = HoleT().Position().x;
    }
    const float expected = 1.22f * 125.0f * Time::DeltaTime();
    int moving = 0;
    for (float s : steps) {
        if (s == 0) continue;
        ++moving;
        EXPECT_NEAR(s, expected, 1e-4f);
    }
    // The loop above would also pass if nothing moved, so the count is what proves that the drag
    // arrived.
    EXPECT_EQ(moving, 1) << "one frame moves, the others read no new drag";
}

TEST_F(Steering, WithNoSeparatorNearTheRunnerStaysOnTheRoad) {
    // A value of 100 overshoots by far, so the result is the clamp itself: the outer lanes at -3
    // and 6.
    EXPECT_EQ(Steer(0, 0, 100), 6.0f);
    EXPECT_EQ(Steer(0, 0, -100), -3.0f);
    EXPECT_NEAR(Steer(1, 0, 0.48f), 1 + 0.48f * 125 * Time::DeltaTime(), 1e-5f);
}

// The window's edge is exclusive: 14.5 is half of the key's 29 and 8.5 half of its 17. Both edges
// are exact in floating point, so equality is really tested. Starting at x = 0, left of the
// separator at 1.5, a hard right push ends at 0 when restricted and at 6 otherwise.
TEST_F(Steering, ASeparatorRestrictsOnlyWithinItsWindow) {
    struct Case {
        const char* key;
        float offset; // runner z minus the separator's z
        bool restricted;
    };
    for (const Case& c :
         {Case{"1.5+100+29", 0, true}, Case{"1.5+100+29", 14.4f, true}, Case{"1.5+100+29", -14.4f, true},
          Case{"1.5+100+29", 14.5f, false}, Case{"1.5+100+29", -14.5f, false}, Case{"1.5+100+17", 8.4f, true},
          Case{"1.5+100+17", -8.4f, true}, Case{"1.5+100+17", 8.5f, false},
          Case{"1.5+100+17", 14.0f, false}}) {
        SCOPED_TRACE(std::string(c.key) + " at " + std::to_string(c.offset));
        HoleOf().zIndex.Clear();
        ASSERT_TRUE(HoleOf().zIndex.Add(c.key, 100));
        EXPECT_EQ(Steer(0, 100 + c.offset, 100), c.restricted ? 0.0f : 6.0f);
    }
}

TEST_F(Steering, TheSideOfTheSeparatorDecidesTheLanesWithinReach) {
    struct Case {
        // Separator x, starting x, then the leftmost and rightmost x reachable. With the separator
        // at 4.5, a runner at 3 keeps -3 to 3, while one at 6 has a single lane left.
        float sx, x, min, max;
    };
    for (const Case& c : {Case{-1.5f, -3, -3, -3}, Case{-1.5f, 0, 0, 6}, Case{1.5f, 0, -3, 0},
                          Case{1.5f, 3, 3, 6}, Case{4.5f, 3, -3, 3}, Case{4.5f, 6, 6, 6}}) {
        SCOPED_TRACE("separator at " + std::to_string(c.sx) + ", runner at " + std::to_string(c.x));
        HoleOf().zIndex.Clear();
        ASSERT_TRUE(HoleOf().zIndex.Add(runner::FloatText(c.sx) + "+50+29", 50));
        EXPECT_EQ(Steer(c.x, 50, -100), c.min);
        EXPECT_EQ(Steer(c.x, 50, 100), c.max);
    }
}

TEST_F(Steering, AnEntryThatSetsNothingKeepsTheLastRangeAndTheLastSetterWins) {
    HoleOf().zIndex.Clear();
    ASSERT_TRUE(HoleOf().zIndex.Add("1.5+50+29", 50));
    // Sets the range to -3 to 0, which the next two cases rely on; clearing the table does not
    // reset it.
    EXPECT_EQ(Steer(-3, 50, 100), 0.0f);
    // A separator on the road's left edge, and one exactly under the runner: restricted, but
    // the range of the frame before still holds.
    HoleOf().zIndex.Clear();
    ASSERT_TRUE(HoleOf().zIndex.Add("-4.5+50+29", 50));
    EXPECT_EQ(Steer(-3, 50, 100), 0.0f);
    HoleOf().zIndex.Clear();
    ASSERT_TRUE(HoleOf().zIndex.Add("1.5+50+29", 50));
    // The start lies outside the held range, so the runner is pulled back to 0.
    EXPECT_EQ(Steer(1.5f, 50, 100), 0.0f);
    // Out of every window the whole road is back.
    EXPECT_EQ(Steer(-3, 80, 100), 6.0f);
    // Two separators in reach: the later one in insertion order decides.
    HoleOf().zIndex.Clear();
    ASSERT_TRUE(HoleOf().zIndex.Add("1.5+50+29", 50));
    ASSERT_TRUE(HoleOf().zIndex.Add("4.5+52+17", 52));
    // The first entry alone would stop the runner at 0; the second, 2 away in z and inside its 8.5
    // window, replaces that limit with 3.
    EXPECT_EQ(Steer(0, 50, 100), 3.0f);
}

TEST_F(Steering, SeparatorsOfALevelHoldTheRunnerOnItsSideUntilItPasses) {
    // A separator between the two middle lanes, centred at z = 30 (column 10).
    runtime.DestroySceneObjects();
    LoadRunner({gametest::LevelFromRows({std::string(40, '.'), std::string(40, '.'),
                                         ".........."
                                         "S" +
                                             std::string(29, '.'),
                                         std::string(40, '.')})});
    Frames(3);
    Tap();
    Frames(1);
    // Starts below the leftmost lane, so the final checks fail if no frame falls inside the
    // measured stretch.
    float maxInside = -10, maxAfter = -10;
    // The drag alternates between 10 and 11 because an unchanged value would read as nothing on
    // the second frame.
    for (int f = 0; f < 400; ++f) {
        // Dragging right from the moment the runner is alongside the separator.
        if (PlayerT().Position().z > 16) Pad().OnDrag({.delta = {f % 2 == 0 ? 10.0f : 11.0f, 0}});
        Frames(1);
        const float z = PlayerT().Position().z, x = HoleT().Position().x;
        // The window around z = 30 runs from 15.5 to 44.5; the first half unit is left out.
        if (z > 15.5f + 0.5f && z < 44.5f) maxInside = std::max(maxInside, x);
        if (z > 46) maxAfter = std::max(maxAfter, x);
        EXPECT_GE(x, -3.0f);
        EXPECT_LE(x, 6.0f);
    }
    EXPECT_EQ(maxInside, 0.0f) << "held left of the separator";
    EXPECT_EQ(maxAfter, 6.0f);
}

TEST_F(Steering, AfterAFailureTheRunnerNoLongerSteers) {
    GameManager::isGameFailed = true;
    const float x = HoleT().Position().x;
    for (int i = 0; i < 5; ++i) {
        // Every delta differs, so the lack of movement cannot come from the pad dropping repeats.
        Pad().OnDrag({.delta = {10.0f + static_cast<float>(i), 0}});
        Frames(1);
    }
    EXPECT_EQ(HoleT().Position().x, x);
    GameManager::isGameFailed = false;
    // Clearing the flag and dragging again shows that the flag alone was holding the runner.
    Pad().OnDrag({.delta = {20, 0}});
    Frames(2);
    EXPECT_GT(HoleT().Position().x, x);
}

TEST_F(Steering, LaneVolumesRecordTheLaneTheRunnerEnters) {
    // Lanes are 3 apart from -3, so x = 3 gives (3 + 3) / 3 = 2. Each position differs from the
    // one before, so every pass enters a new volume.
    for (const auto& [x, lane] :
         {std::pair{3.0f, 2}, std::pair{6.0f, 3}, std::pair{-3.0f, 0}, std::pair{0.0f, 1}}) {
        HoleT().SetLocalPosition({x, 0, 0});
        Frames(3);
        EXPECT_EQ(Controller().lastLane, lane) << "at x = " << x;
    }
}

TEST_F(Steering, PressAndReleaseRaiseThePointerEventsAndAPressStopsShooting) {
    gDowns = gUps = 0;
    Torvane::Events::PointerDown += CountDown;
    Torvane::Events::PointerUp += CountUp;
    // Set beforehand so that finding it false later proves the press cleared it.
    Controller().startShooting = true;
    const Vector2 centre(static_cast<float>(Screen::Width()) / 2, static_cast<float>(Screen::Height()) / 2);
    services->input.QueuePointerDown(centre);
    Frames(1);
    EXPECT_EQ(gDowns, 1);
    EXPECT_EQ(gUps, 0);
    EXPECT_TRUE(Controller().down);
    EXPECT_FALSE(Controller().startShooting);
    services->input.QueuePointerUp(centre);
    Frames(1);
    EXPECT_EQ(gUps, 1);
    EXPECT_FALSE(Controller().down);
    // The handlers are removed because the event lists are static and would keep calling them in
    // later tests.
    Torvane::Events::PointerDown -= CountDown;
    Torvane::Events::PointerUp -= CountUp;
}
