// Follow cameras: CameraHolder's phases, per-axis following, offset capture, dead zone,
// leash and stop / start; TopDownCamera's offset, look-ahead, smoothing and turning, with the
// offset turned along or not.
#include <gtest/gtest.h>

#include <memory>

#include "game/camera/CameraHolder.h"
#include "game/camera/TopDownCamera.h"
#include "platform/app/EngineServices.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using Gulfway::CameraHolder;
using Gulfway::TopDownCamera;

namespace {

// Each test shares one target at the origin, makes its own camera object, sets the options under
// test, then moves the target and advances frames through the inherited helpers. Options have to
// be set before the first Frames call, because offsets are captured in the first frame rather than
// when the component is added.
class FollowCameras : public enginetest::EngineTest {
protected:
    FollowCameras()
        : services(std::make_unique<EngineServices>(runtime)) {
        target.GetTransform().SetPosition({0, 0, 0});
    }
    // The body of a destructor runs before the members are destroyed, so the scene objects go
    // while the services still exist.
    ~FollowCameras() override { runtime.DestroySceneObjects(); }

    CameraHolder& Holder(Vector3 at) {
        GameObject& go = GameObject::Create("Holder");
        go.GetTransform().SetPosition(at);
        auto& holder = go.AddComponent<CameraHolder>();
        holder.Target = target.GetTransform();
        return holder;
    }
    // Measures to the spot the holder aims for, target plus offset, not to the target itself, so 0
    // means it has arrived.
    float Gap(const CameraHolder& h) const {
        return Vector3::Distance(h.GetTransform().Position(), target.GetTransform().Position() + h.Offset);
    }

    // Declared before target because members initialise in declaration order: the services are up
    // when target's initialiser creates its object.
    std::unique_ptr<EngineServices> services;
    GameObject& target = GameObject::Create("Target");
};

TEST_F(FollowCameras, FollowsInEachModeAndNotWithoutATarget) {
    for (const auto mode : {CameraHolder::Modes::EveryFrame, CameraHolder::Modes::PhysicsStep,
                            CameraHolder::Modes::AfterFrame}) {
        CameraHolder& h = Holder({0, 0, -10});
        h.UpdateMode = mode;
        h.InterpolatePosition = false;
        // Physics steps need not match frames one for one, so three frames give the PhysicsStep
        // mode room to move as well.
        Frames(3);
        EXPECT_EQ(h.GetTransform().Position(), Vector3::Zero()) << static_cast<int>(mode);
        Destroy(h.GetGameObject());
    }
    CameraHolder& idle = Holder({0, 0, -10});
    idle.Target = nullptr;
    Frames(3);
    EXPECT_EQ(idle.GetTransform().Position(), Vector3(0, 0, -10));
}

TEST_F(FollowCameras, CapturesOffsetsAndHoldsUnfollowedAxes) {
    target.GetTransform().SetPosition({1, 2, 3});
    CameraHolder& h = Holder({4, 10, -5});
    h.Offset = {0, 7, 0};
    h.AddInitialDistanceXToXOffset = true;
    h.AddInitialDistanceZToZOffset = true;
    h.FollowPositionY = false;
    h.InterpolatePosition = false;
    Frames(1);
    // x is 4 - 1 = 3 and z is -5 - 3 = -8, each added to an offset of 0; y keeps its 7 because no
    // flag asks for its distance.
    EXPECT_EQ(h.Offset, Vector3(3, 7, -8));
    target.GetTransform().SetPosition({11, 50, 13});
    Frames(1);
    EXPECT_EQ(h.GetTransform().Position(), Vector3(14, 10, 5)); // y held at its start
}

TEST_F(FollowCameras, InterpolationMovesTheFrameShare) {
    CameraHolder& h = Holder({0, 0, -10});
    Frames(1);
    // The test leaves the follow speed alone and so relies on a default of 10. With a frame of
    // 1/60 s, t would be 1/6 and z would end near -8.33.
    const float t = Mathf::Clamp01(Time::DeltaTime() * 10);
    EXPECT_NEAR(h.GetTransform().Position().z, -10 + 10 * t, 1e-4f);
}

// Without interpolation a step would land right on the goal and leave a gap of 0, less than the
// 0.5 minimum, so no step is taken even from 10 units away.
TEST_F(FollowCameras, DeadZoneWithoutInterpolationNeverMoves) {
    CameraHolder& h = Holder({0, 0, -10});
    h.InterpolatePosition = false;
    h.UseMinimumDistanceBeforeFollow = true;
    h.MinimumDistanceBeforeFollow = 0.5f;
    Frames(20);
    EXPECT_EQ(h.GetTransform().Position(), Vector3(0, 0, -10));
}

TEST_F(FollowCameras, DeadZoneWithInterpolationStopsWhereTheStepWouldLeaveTooLittle) {
    CameraHolder& h = Holder({0, 0, -10});
    h.UseMinimumDistanceBeforeFollow = true;
    h.MinimumDistanceBeforeFollow = 2;
    Frames(200);
    // Each step leaves (1 - t) of the gap. With t = 1/6 the gap shrinks from 10 to about 2.33 in
    // eight steps; a ninth would leave 1.94, under 2, so the holder rests there.
    const float t = Mathf::Clamp01(Time::DeltaTime() * 10);
    const float d = Gap(h);
    EXPECT_LT(d * (1 - t), 2) << "stopped once a step would end inside the dead zone";
    EXPECT_GE(d, 2 - 1e-4f);
    const Vector3 still = h.GetTransform().Position();
    Frames(10);
    EXPECT_EQ(h.GetTransform().Position(), still);
}

TEST_F(FollowCameras, LeashKeepsTheHolderWithinReachOfAFastTarget) {
    CameraHolder& h = Holder({0, 0, 0});
    h.UseMaximumDistance = true;
    h.MaximumDistance = 3;
    // Slow on purpose: the target gains 2 units a frame, far more than this speed can close, so
    // the leash alone keeps the gap down.
    h.FollowPositionSpeed = 1;
    for (int i = 0; i < 60; ++i) {
        target.GetTransform().SetPosition({0, 0, 2.0f * static_cast<float>(i)});
        Frames(1);
        ASSERT_LE(Gap(h), 3 + 1e-3f) << "frame " << i;
    }
    // Ending at 3 rather than near 0 shows the leash pulls the holder just to its limit, not onto
    // the goal.
    EXPECT_NEAR(Gap(h), 3, 1e-3f);
}

TEST_F(FollowCameras, StopFollowingFreezesPositionButNotRotation) {
    CameraHolder& h = Holder({0, 0, -10});
    h.InterpolatePosition = h.InterpolateRotation = false;
    Frames(1);
    h.StopFollowing();
    target.GetTransform().SetPosition({5, 0, 5});
    target.GetTransform().SetEulerAngles({0, 90, 0});
    Frames(2);
    EXPECT_EQ(h.GetTransform().Position(), Vector3::Zero());
    EXPECT_LT(Quaternion::Angle(h.GetTransform().Rotation(), target.GetTransform().Rotation()), 0.01f);
    // The target moved while following was stopped; with interpolation off, one frame makes up the
    // whole distance.
    h.StartFollowing();
    Frames(1);
    EXPECT_EQ(h.GetTransform().Position(), Vector3(5, 0, 5));
}

TEST_F(FollowCameras, TopDownKeepsItsOffsetLooksAheadAndTurnsPerFrame) {
    GameObject& go = GameObject::Create("TopDown");
    go.GetTransform().SetPosition({0, 20, -6});
    go.GetTransform().SetEulerAngles({65, 0, 0});
    auto& cam = go.AddComponent<TopDownCamera>();
    cam.Target = target.GetTransform();
    cam.SeeForward = 4;
    Frames(1);
    EXPECT_EQ(cam.Offset(), Vector3(0, 20, -6));

    driver.SetFrameTime(Time::FixedDeltaTime()); // one physics step a frame
    target.GetTransform().SetPosition({0, 0, 10});
    // Taken after the first frame, since the look-ahead may already have moved the camera from
    // where it was placed.
    const Vector3 before = go.GetTransform().Position();
    Frames(1);
    const Vector3 desired(0, 20, 10 - 6 + 4);
    const Vector3 expected = Vector3::Lerp(before, desired, Mathf::Clamp01(5 * Time::FixedDeltaTime()));
    EXPECT_LT(Vector3::Distance(expected, go.GetTransform().Position()), 1e-4f);
    driver.RunSeconds(5);
    EXPECT_LT(Vector3::Distance(go.GetTransform().Position(), desired), 1e-2f);

    const float yaw = go.GetTransform().EulerAngles().y;
    services->input.QueueKey(KeyCode::Q, true);
    Frames(2);
    // Two frames at 3 degrees each. DeltaAngle gives the signed turn even where the yaw wraps from
    // 0 to 354.
    EXPECT_NEAR(Mathf::DeltaAngle(yaw, go.GetTransform().EulerAngles().y), -6, 1e-2f);
    services->input.QueueKey(KeyCode::Q, false);
    cam.MobileToRight(true);
    Frames(3);
    // Three frames to the right add 9 to the earlier -6, leaving 3.
    EXPECT_NEAR(Mathf::DeltaAngle(yaw, go.GetTransform().EulerAngles().y), 3, 1e-2f);
    cam.MobileToRight(false);
    Frames(3);
    EXPECT_NEAR(Mathf::DeltaAngle(yaw, go.GetTransform().EulerAngles().y), 3, 1e-2f);
    EXPECT_LT(Vector3::Distance(go.GetTransform().Position(), desired), 1e-2f) << "turning does not move it";
}

TEST_F(FollowCameras, TopDownWithTurnOffsetCirclesTheTargetAsTheViewTurns) {
    GameObject& go = GameObject::Create("TopDown");
    go.GetTransform().SetPosition({0, 20, -6});
    go.GetTransform().SetEulerAngles({65, 0, 0});
    auto& cam = go.AddComponent<TopDownCamera>();
    cam.Target = target.GetTransform();
    cam.TurnOffset = true;
    Frames(1);
    cam.MobileToLeft(true);
    Frames(30); // a quarter turn to the left
    cam.MobileToLeft(false);
    driver.RunSeconds(5);
    // Thirty frames of 3 degrees make the yaw -90, which carries the captured offset (0, 20, -6)
    // round to (6, 20, 0); height is unaffected.
    EXPECT_LT(Vector3::Distance(go.GetTransform().Position(), Vector3(6, 20, 0)), 1e-2f)
        << "the offset turned with the view: still behind the target as seen from the view";
    // No turn input is given here, so the return to (0, 20, -6) shows that the offset follows the
    // view's actual yaw, not a sum of past turns.
    go.GetTransform().SetEulerAngles({65, 0, 0}); // whoever resets the view resets the offset
    driver.RunSeconds(5);
    EXPECT_LT(Vector3::Distance(go.GetTransform().Position(), Vector3(0, 20, -6)), 1e-2f);
}

} // namespace
