// Fixture of the tween engine tests: an engine on the test's runtime (made after it, gone
// before it), and helpers that run frames and read when things happened.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineTest.h"

namespace tweentest {

class TweenTest : public enginetest::EngineTest {
protected:
    /// Whatever a test did, the record pools and the object table stay consistent.
    void TearDown() override {
        EXPECT_TRUE(tweens.Validate());
        EXPECT_TRUE(engine::ObjectTable::Validate());
    }

    /// Frames until `done` holds (checked after each frame); returns how many ran, or -1.
    template <class F>
    int FramesUntil(F&& done, int maxFrames = 1000) {
        for (int i = 1; i <= maxFrames; ++i) {
            driver.Step();
            if (done()) return i;
        }
        return -1;
    }

    /// A trace line naming the event and the frame it happened in.
    engine::TweenCallback Mark(std::string what) {
        return [this, what] { trace.Add(what + "@" + std::to_string(engine::Time::FrameCount())); };
    }

    engine::TweenEngine tweens{runtime};
};

} // namespace tweentest
