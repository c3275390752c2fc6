// Fixture of the framework tests: the test runtime with a tween engine configured the way the
// game's TweenManager leaves it (linear default ease), and a trace helper stamped with frames.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Time.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineTest.h"

namespace frameworktest {

class FrameworkTest : public enginetest::EngineTest {
protected:
    FrameworkTest() { engine::Tweens::SetDefaultEase(engine::Ease::Linear); }

    /// Adds "what@frame" to the trace.
    engine::TweenCallback Mark(std::string what) {
        return [this, what] { trace.Add(what + "@" + std::to_string(engine::Time::FrameCount())); };
    }

    engine::TweenEngine tweens{runtime};
};

} // namespace frameworktest
