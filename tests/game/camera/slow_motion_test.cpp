// Slow motion on a failure: the ramp down, the hold and the ramp back in game time, the physics
// step following the time scale, and the reset (or the manager's end) restoring both at once.
#include <gtest/gtest.h>

#include <vector>

#include "framework/Events.h"
#include "game/camera/SlowMotionManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "tests/game/GameFixture.h"

using namespace engine;
using Gulfway::SlowMotionManager;
using Torvane::Events;

class SlowMotionTest : public gametest::GameFixture {
protected:
    GameObject* object = nullptr;
    SlowMotionManager* manager = nullptr;

    void SetUp() override {
        Time::SetTimeScale(1);
        Time::SetFixedDeltaTime(0.02f);
        object = &GameObject::Create("SlowMotion");
        manager = &object->AddComponent<SlowMotionManager>();
    }
    void TearDown() override {
        if (manager) Events::GamePreReset.Call();
    }
};

TEST_F(SlowMotionTest, RampsDownHoldsAtHalfAndRecoversWithThePhysicsStepFollowing) {
    struct Sample {
        float scale, step;
    };
    std::vector<Sample> samples;
    Events::GameFailed.Call();
    const int frames = driver.RunUntil(
        [&] {
            samples.push_back({Time::TimeScale(), Time::FixedDeltaTime()});
            return !manager->IsAnySequenceRunning();
        },
        400);
    // 1.2 s of game time, the first ramp and the hold stretched by themselves.
    const float realSeconds = static_cast<float>(frames) / 60.0f;
    EXPECT_GT(realSeconds, 1.85f);
    EXPECT_LT(realSeconds, 2.1f);

    int held = 0;
    bool rising = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Sample s = samples[i];
        EXPECT_FLOAT_EQ(s.step, 0.02f * s.scale) << "frame " << i;
        EXPECT_GE(s.scale, 0.5f);
        if (s.scale == 0.5f) {
            ++held;
            EXPECT_EQ(s.step, 0.01f);
        }
        if (i > 0 && s.scale > samples[i - 1].scale) rising = true;
        if (i > 0 && rising) { // down, then up
            EXPECT_GE(s.scale, samples[i - 1].scale) << "frame " << i;
        }
    }
    EXPECT_GE(held, 55); // 0.5 s of game time at half speed is about a second of frames
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
}

// Whatever stage the slow motion is in, a reset puts both back at once and for good.
TEST_F(SlowMotionTest, AResetRestoresTheTimeScaleAndThePhysicsStepAtOnce) {
    for (float seconds : {0.3f, 1.0f, 1.7f}) {
        SCOPED_TRACE(seconds);
        Events::GameFailed.Call();
        driver.RunSeconds(seconds);
        ASSERT_LT(Time::TimeScale(), 1.0f);
        Events::GamePreReset.Call();
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
        EXPECT_FALSE(manager->IsAnySequenceRunning());
        Frames(30);
        EXPECT_EQ(Time::TimeScale(), 1.0f);
    }
}

TEST_F(SlowMotionTest, ASceneEndingDuringTheSlowMotionLeavesTheConfiguredStepForTheNextOne) {
    Events::GameFailed.Call();
    Frames(30);
    ASSERT_LT(Time::FixedDeltaTime(), 0.02f);
    DestroyImmediate(*object);
    manager = nullptr;
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);

    // The next scene's manager takes the configured step, so its slow motion halves it again.
    auto& next = GameObject::Create("SlowMotion").AddComponent<SlowMotionManager>();
    manager = &next;
    Events::GameFailed.Call();
    driver.RunSeconds(1.0f);
    EXPECT_EQ(Time::FixedDeltaTime(), 0.01f);
}
