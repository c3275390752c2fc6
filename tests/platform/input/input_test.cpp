// Keys, pointer and axes as the input phase applies queued events.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using enginetest::EngineTest;

// Queues raw key and pointer events and checks what the static Input queries report after the next
// frame. Queued events have no effect until a frame runs, so each test queues, calls Frames and
// then reads. The input system is a member built on the base fixture's runtime, so it comes up
// after the runtime and goes away before it.
class InputTest : public EngineTest {
protected:
    InputSystem input{runtime};
};

TEST_F(InputTest, KeyDownAndUpHoldForExactlyOneFrameEvenForATapInsideOneFrame) {
    input.QueueKey(KeyCode::R, true);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::R));
    EXPECT_TRUE(Input::GetKey(KeyCode::R));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::R));
    EXPECT_TRUE(Input::GetKey(KeyCode::R));
    input.QueueKey(KeyCode::R, false);
    // Press and release land in the same frame: down and up are both reported, yet the key does
    // not count as held.
    input.QueueKeyTap(KeyCode::S);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::R));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::S));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::S));
    EXPECT_FALSE(Input::GetKey(KeyCode::S));
    // Longer names are matched with their case, so "escape" finds no key.
    EXPECT_EQ(KeyFromName("escape"), KeyCode::None);
    EXPECT_EQ(KeyFromName("Escape"), KeyCode::Escape);
    EXPECT_EQ(KeyFromName("r"), KeyCode::R);
}

TEST_F(InputTest, PointerEventsKeepTheirOrderAndAPressWithoutReleaseIsIgnored) {
    input.QueuePointerDown({10, 20});
    input.QueuePointerMove({15, 20});
    // The pointer is already down, so this press is dropped and three of the four queued events
    // remain.
    input.QueuePointerDown({16, 20});
    input.QueuePointerUp({30, 20});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    ASSERT_EQ(input.PointerEvents().size(), 3u);
    EXPECT_EQ(input.PointerEvents()[1].phase, PointerPhase::Move);
    EXPECT_EQ(Input::MousePosition(), Vector2(30, 20));
    Frames(1);
    EXPECT_TRUE(input.PointerEvents().empty());
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, AxesRampUpFallBackAndSnapThroughZero) {
    input.QueueKey(KeyCode::RightArrow, true);
    Frames(10); // 10/60 s at 3 per second
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
    // The raw value jumps straight to 1 while the smoothed one is still on its way.
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    Frames(30);
    // 40 frames would add up to 2.0; the value is held at exactly 1, so no tolerance is needed.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    input.QueueKey(KeyCode::RightArrow, false);
    input.QueueKey(KeyCode::A, true);
    Frames(1); // reversing snaps to 0 first, then moves
    // The value falls from 1 to 0 at once and then moves by 3/60 = 0.05 towards the left.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-4f);
    input.QueueKey(KeyCode::A, false);
    Frames(60);
    // The return stops at exactly 0 and does not swing past it.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, JoystickClampsToTheUnitCircleAndReleasesWhenDisabled) {
    auto& stick = GameObject::Create("stick").AddComponent<Joystick>();
    stick.SetValue({3, 4});
    // (3, 4) has length 5, so it is scaled to (0.6, 0.8), which keeps the direction.
    EXPECT_NEAR(stick.Horizontal(), 0.6f, 1e-5f);
    EXPECT_NEAR(stick.Vertical(), 0.8f, 1e-5f);
    stick.SetEnabled(false);
    EXPECT_EQ(stick.Value(), Vector2::Zero());
}
