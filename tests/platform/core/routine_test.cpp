// Routines (coroutines) and scheduled calls: timing, stopping, ownership.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"
#include "tests/platform/support/CountedNew.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Drives coroutines and delayed calls through a Host component and checks in which frame they act.
// The coroutines report through references to variables in the test bodies, so those variables
// must outlive the last resumption. A test starts a routine, which runs at once up to its first
// co_await, then advances the engine with Frames(n) and compares what was recorded. The expected
// counts rest on frames of 1/60 s. Several tests also check that the scheduler holds no routine
// once all have ended.
struct Host : Component {};

Routine Steps(std::vector<std::uint64_t>& frames) {
    frames.push_back(Time::FrameCount());
    co_await NextFrame();
    frames.push_back(Time::FrameCount());
    co_await NextFrame();
    frames.push_back(Time::FrameCount());
}

// The countdown of a delayed action: subtract this frame's time, wait a frame, until below 0.
Routine Countdown(float delay, bool realTime, int& fired) {
    float remaining = delay;
    while (remaining >= 0) {
        // The subtraction comes before the wait, so the first one already happens inside
        // StartRoutine, with the delta time of the frame that ran last.
        remaining -= realTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        co_await NextFrame();
    }
    ++fired;
}

// Notes the unscaled time even though the wait is in game time, so that both waits can be compared
// on one clock.
Routine WaitGame(float s, double& at) {
    co_await WaitSeconds(s);
    at = Time::UnscaledTime();
}

Routine WaitReal(float s, double& at) {
    co_await WaitSecondsRealtime(s);
    at = Time::UnscaledTime();
}

Routine Child(int& stage) {
    stage = 1;
    co_await NextFrame();
    stage = 2;
}

Routine Parent(int& stage, bool& after) {
    // The child starts inside this expression and runs to its own first wait, so stage is 1 before
    // StartRoutine returns to the test.
    co_await Child(stage);
    after = true;
}

Routine Thrower() {
    // The wait puts the throw into a later frame, where no caller of StartRoutine is on the stack
    // to catch it.
    co_await NextFrame();
    throw std::runtime_error("routine failed");
}

Routine Forever(int& ticks) {
    for (;;) {
        // Counts before waiting: the eager start gives 1 and each later resumption adds one.
        ++ticks;
        co_await NextFrame();
    }
}

Routine PhysicsTicks(std::vector<std::uint64_t>& steps) {
    for (int i = 0; i < 3; ++i) {
        // Waits before recording, so the step count at the time of the start is never in the list.
        co_await NextPhysicsStep();
        steps.push_back(Runtime::Current().Clock().physicsStepCount);
    }
}

} // namespace

class Routines : public EngineTest {
protected:
    // Set after the EngineTest base is constructed, so the engine is up when the object is
    // created.
    Host& host = GameObject::Create("host").AddComponent<Host>();
};

TEST_F(Routines, RunEagerlyToTheFirstSuspensionThenOncePerFrame) {
    std::vector<std::uint64_t> frames;
    Frames(1);
    auto handle = host.StartRoutine(Steps(frames));
    EXPECT_TRUE(handle);
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{1}));
    Frames(2);
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(runtime.GetScheduler().RoutineCount(), 0u);
}

// With 1/60 s frames, a delay of 0 enters the loop once, drops below zero and fires one frame
// later. 0.04 goes to 0.023 at the start, then 0.007 and -0.010 in the next two frames, and the
// third frame leaves the loop. -1 never enters it.
TEST_F(Routines, CountdownDelaysHaveTheZeroAndNegativeCases) {
    struct Case {
        float delay;
        int framesUntilFired; // -1: fired before StartRoutine returned
    };
    for (Case c : {Case{-1, -1}, Case{0, 1}, Case{0.04f, 3}}) {
        Frames(1);
        int fired = 0;
        host.StartRoutine(Countdown(c.delay, false, fired));
        if (c.framesUntilFired < 0) {
            EXPECT_EQ(fired, 1) << c.delay;
            continue;
        }
        EXPECT_EQ(fired, 0) << c.delay;
        // Stops one frame short, so that firing too early fails as well as firing too late.
        Frames(c.framesUntilFired - 1);
        EXPECT_EQ(fired, 0) << c.delay;
        Frames(1);
        EXPECT_EQ(fired, 1) << c.delay;
    }
}

TEST_F(Routines, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
    Frames(1);
    // At half speed, 0.5 s of game time takes 1.0 s of real time, while the realtime wait still
    // ends after 0.5 s.
    Time::SetTimeScale(0.5f);
    double gameAt = -1, realAt = -1;
    const double start = Time::UnscaledTime();
    host.StartRoutine(WaitGame(0.5f, gameAt));
    host.StartRoutine(WaitReal(0.5f, realAt));
    // 70 frames are about 1.17 s, enough for the longer wait. The tolerance of one and a half
    // frames allows for waits ending on a frame boundary.
    Frames(70);
    EXPECT_NEAR(realAt - start, 0.5, 1.5 / 60);
    EXPECT_NEAR(gameAt - start, 1.0, 1.5 / 60);

    // At scale 0 DeltaTime is 0, so the game countdown stays at 0.1 for good, while the unscaled
    // one is through well within 30 frames.
    Time::SetTimeScale(0);
    int gameFired = 0, realFired = 0;
    host.StartRoutine(Countdown(0.1f, false, gameFired));
    host.StartRoutine(Countdown(0.1f, true, realFired));
    Frames(30);
    EXPECT_EQ(gameFired, 0);
    EXPECT_EQ(realFired, 1);
}

TEST_F(Routines, StoppedByHandleByDeactivationAndByDestruction) {
    int a = 0, b = 0, c = 0;
    auto ha = host.StartRoutine(Forever(a));
    Frames(2);
    host.StopRoutine(ha);
    Frames(2);
    // One tick from the eager start and two from the frames before the stop; the two frames after
    // it add none.
    EXPECT_EQ(a, 3);

    auto& other = GameObject::Create("other").AddComponent<Host>();
    other.StartRoutine(Forever(b));
    // Deactivation ends the routine instead of pausing it, so b keeps the single tick of its
    // start.
    other.GetGameObject().SetActive(false);
    other.GetGameObject().SetActive(true); // reactivation does not restart it
    Frames(2);
    EXPECT_EQ(b, 1);

    auto& third = GameObject::Create("third").AddComponent<Host>();
    third.StartRoutine(Forever(c));
    DestroyImmediate(third.GetGameObject());
    Frames(2);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(runtime.GetScheduler().RoutineCount(), 0u);
}

TEST_F(Routines, AwaitingARoutineWaitsForItsEnd) {
    int stage = 0;
    bool after = false;
    host.StartRoutine(Parent(stage, after));
    EXPECT_EQ(stage, 1);
    Frames(1);
    EXPECT_EQ(stage, 2);
    // The child ended in the frame before. The extra frame leaves open whether the parent goes on
    // in that same frame or in the next.
    Frames(1);
    EXPECT_TRUE(after);
}

TEST_F(Routines, AnExceptionEndsTheRoutineAndIsLogged) {
    host.StartRoutine(Thrower());
    Frames(2);
    EXPECT_EQ(log.Count("routine failed", LogLevel::Exception), 1u);
    EXPECT_EQ(runtime.GetScheduler().RoutineCount(), 0u);
}

TEST_F(Routines, NextPhysicsStepResumesOncePerStep) {
    // Frame 1 takes steps 1 and 2. The routine then waits and sees 3 and 4 in frame 2 and 5 in
    // frame 3; step 6 finds it finished.
    runtime.Clock().fixedDeltaTime = 1.0f / 120; // two steps per frame
    Frames(1);
    std::vector<std::uint64_t> steps;
    host.StartRoutine(PhysicsTicks(steps));
    Frames(2);
    EXPECT_EQ(steps, (std::vector<std::uint64_t>{3, 4, 5}));
}

TEST_F(Routines, InvokeRunsAfterItsDelayNeverInTheSameFrameAndCanBeCancelled) {
    std::vector<std::string> calls;
    Frames(1);
    host.Invoke("zero", 0, [&] { calls.push_back("zero@" + std::to_string(Time::FrameCount())); });
    // Due at 1/60 + 0.09 = 0.107 s, which lies between frame 6 (0.100 s) and frame 7 (0.117 s).
    host.Invoke("later", 0.09f, [&] { calls.push_back("later@" + std::to_string(Time::FrameCount())); });
    host.Invoke("gone", 0.0f, [&] { calls.push_back("gone"); });
    EXPECT_TRUE(host.IsInvoking("gone"));
    host.CancelInvoke("gone");
    EXPECT_FALSE(host.IsInvoking("gone"));
    Frames(10);
    // Scheduled in frame 1 at game time 1/60: 0.09 s later falls in frame 7.
    EXPECT_EQ(calls, (std::vector<std::string>{"zero@2", "later@7"}));
}

// Every shot and short-lived effect schedules its own end: a session's first crowd of them
// must not grow the list call by call.
TEST_F(Routines, ScheduledCallsOfACrowdOfEffectsAllocateNothing) {
    constexpr int kEffects = 200;
    // The guarantee holds only up to the scheduler's initial capacity, so a crowd larger than that
    // must not compile.
    static_assert(kEffects <= static_cast<int>(Scheduler::kInitialInvokes));
    std::vector<Host*> hosts;
    for (int i = 0; i < kEffects; ++i)
        hosts.push_back(&GameObject::Create("effect").AddComponent<Host>());
    Frames(1);
    int ended = 0;
    long allocations = 0;
    {
        // Counting starts after the hosts and their list exist and is read before the scope
        // closes, so only scheduling and running the calls are measured, not the setup or the
        // checks.
        testalloc::CountAllocations count;
        for (Host* h : hosts)
            h->Invoke("End", 0.05f, [&ended] { ++ended; });
        Frames(5);
        allocations = count.Count();
    }
    EXPECT_EQ(ended, kEffects);
    EXPECT_EQ(allocations, 0);
}

TEST_F(Routines, InvokeRepeatingAndCancelOnDestroy) {
    int ticks = 0;
    auto& other = GameObject::Create("o").AddComponent<Host>();
    other.InvokeRepeating("tick", 0.1f, 0.1f, [&] { ++ticks; });
    // Ends midway between two ticks: calls fall due at 0.1, 0.2, 0.3, 0.4 and 0.5 s, and rounding
    // cannot move one across the end.
    driver.RunSeconds(0.55f);
    EXPECT_EQ(ticks, 5);
    DestroyImmediate(other.GetGameObject());
    // Half a second more, time for several further ticks had the destroyed component kept its
    // repeating call.
    Frames(30);
    EXPECT_EQ(ticks, 5);
}
