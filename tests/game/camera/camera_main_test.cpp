// The camera's framings: glides on failure and success, the jump back on a reset, the shorter
// way round for Euler angles, the fail glide slowed by the slow motion, and the backdrop's fit.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/Events.h"
#include "game/camera/CameraMain.h"
#include "game/camera/GradientBackground.h"
#include "game/camera/SlowMotionManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "tests/game/GameFixture.h"

using namespace engine;
using Gulfway::CameraMain;
using Gulfway::CameraState;
using Torvane::Events;

namespace {

// The three framings differ from one another in position, rotation and field of view, so a change
// that left one of these behind cannot pass as complete.
const CameraState kGame{
    .localPosition = {1.5f, 24, -22}, .localRotation = {35, 0, 0}, .fov = 60, .duration = 0};
const CameraState kFail{.localPosition = {1.5f, 32, -26},
                        .localRotation = {48, 0, 0},
                        .fov = 70,
                        .duration = 1,
                        .ease = Ease::OutQuad};
const CameraState kSucceed{
    .localPosition = {-19, 14, 4}, .localRotation = {18, 95, 0}, .fov = 50, .duration = 0.5f};

// Degrees between the transform's local rotation and the given Euler angles.
float AngleTo(const Transform& t, Vector3 euler) {
    // Measures the turn between the two orientations instead of comparing angles number by number,
    // because different Euler angles can mean the same orientation, such as z = 190 and z = -170.
    return Quaternion::Angle(t.LocalRotation(), Quaternion::Euler(euler));
}

} // namespace

class CameraMainTest : public gametest::GameFixture {
protected:
    // Must stay declared before object, whose initializer uses it as the parent. Members are
    // initialized in declaration order, after the base fixture has brought the services up.
    GameObject& runner = GameObject::Create("Player");
    GameObject& object = GameObject::Create("Main Camera", runner.GetTransform());
    Camera* camera = nullptr;
    CameraMain* main = nullptr;

    // The Camera goes on before CameraMain, which logs an error when it is created without one.
    // The framings are assigned only after creation, so the game framing has to be applied
    // explicitly to give each test a known start.
    void SetUp() override {
        object.SetTag("MainCamera");
        camera = &object.AddComponent<Camera>();
        main = &object.AddComponent<CameraMain>();
        main->gameState = kGame;
        main->failState = kFail;
        main->succeedState = kSucceed;
        main->ChangeStateInstantly(kGame);
    }
    [[nodiscard]] Transform& T() const { return object.GetTransform(); }
    // True only when position, rotation and field of view all match, so a glide that is finished
    // in one of them and still under way in another does not count.
    [[nodiscard]] bool AtFraming(const CameraState& s) const {
        return Vector3::Distance(T().LocalPosition(), s.localPosition) < 1e-3f &&
               AngleTo(T(), s.localRotation) < 0.05f && std::abs(camera->fieldOfView - s.fov) < 1e-3f;
    }
};

// Nothing is called here because SetUp has already created the CameraMain, and creation alone must
// set the rate.
TEST_F(CameraMainTest, CreationAsksForSixtyFramesPerSecond) {
    EXPECT_EQ(Application::TargetFrameRate(), 60);
}

TEST_F(CameraMainTest, ASuccessGlidesPositionRotationAndFieldOfViewTogether) {
    Events::GameSucceed.Call();
    Frames(16); // the glide starts on the first tween update, then about half of its 0.5 s
    EXPECT_TRUE(main->IsAnySequenceRunning());
    // The share of the way covered, as distance from the start over the whole distance: 0 at the
    // game framing, 1 at the success framing.
    const float halfway = Vector3::Distance(T().LocalPosition(), kGame.localPosition) /
                          Vector3::Distance(kSucceed.localPosition, kGame.localPosition);
    EXPECT_NEAR(halfway, 0.5f, 0.05f);
    // The two framings are about 96 degrees apart, so halfway the camera is well over 10 degrees
    // from both. A rotation that had not started, or had jumped to its end, fails one of the two
    // checks.
    EXPECT_GT(AngleTo(T(), kGame.localRotation), 10.0f);
    EXPECT_GT(AngleTo(T(), kSucceed.localRotation), 10.0f);
    EXPECT_NEAR(camera->fieldOfView, 55.0f, 0.6f);
    // Together with the 16 frames above this makes 31: one to start and 30 for the 0.5 s.
    Frames(15);
    EXPECT_TRUE(AtFraming(kSucceed));
    EXPECT_FALSE(main->IsAnySequenceRunning());
}

// A reset mid-glide, or straight after the failure, lands exactly on the game framing and
// leaves nothing gliding.
TEST_F(CameraMainTest, AResetDuringAFailGlideJumpsExactlyToTheGameFraming) {
    // Resets before the glide has had any update, just after its first one, and about 0.4 s into
    // its one second. Every pass ends on the game framing, which is where the next one starts.
    for (int framesBeforeReset : {0, 1, 25}) {
        SCOPED_TRACE(framesBeforeReset);
        Events::GameFailed.Call();
        Frames(framesBeforeReset);
        // After 0 or 1 frames the camera may still stand on the game framing, so having moved is
        // required only of the long pass.
        if (framesBeforeReset > 1) {
            EXPECT_FALSE(AtFraming(kGame));
        }
        Events::GamePreReset.Call();
        // Position and rotation are compared exactly, since a reset assigns the values. The Euler
        // angles below get a tolerance because they are worked out from the stored rotation.
        EXPECT_EQ(T().LocalPosition(), kGame.localPosition);
        EXPECT_EQ(T().LocalRotation(), Quaternion::Euler(kGame.localRotation));
        EXPECT_LT(Vector3::Distance(T().LocalEulerAngles(), kGame.localRotation), 1e-3f);
        EXPECT_EQ(camera->fieldOfView, kGame.fov);
        EXPECT_FALSE(main->IsAnySequenceRunning());
        // Longer than the 61 frames the fail glide needs, so a tween that outlived the reset would
        // have moved the camera away by now.
        Frames(70);
        EXPECT_EQ(T().LocalPosition(), kGame.localPosition);
        EXPECT_EQ(camera->fieldOfView, kGame.fov);
    }
}

TEST_F(CameraMainTest, EulerAnglesMoreThanHalfATurnApartTurnTheShorterWay) {
    struct Case {
        const char* name;
        Vector3 from, to, halfway;
    };
    // Blending the numbers directly would give halfway points of 180, 155 and 0, which is the long
    // way round. The shorter way from 10 to 300 is -70 degrees, so its middle is 10 - 35 = -25,
    // the same as 335.
    const Case cases[] = {
        {"y 350 to 10 through 0", {0, 350, 0}, {0, 10, 0}, {0, 0, 0}},
        {"y 10 to 300 through 335", {0, 10, 0}, {0, 300, 0}, {0, 335, 0}},
        {"z 170 to -170 through 180", {0, 0, 170}, {0, 0, -170}, {0, 0, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->ChangeStateInstantly({.localPosition = {}, .localRotation = c.from, .fov = 60});
        main->ChangeState({.localPosition = {}, .localRotation = c.to, .fov = 60, .duration = 1});
        Frames(31); // start, then 0.5 s
        EXPECT_LT(AngleTo(T(), c.halfway), 0.5f);
        Frames(30);
        EXPECT_LT(AngleTo(T(), c.to), 0.05f);
    }
}

TEST_F(CameraMainTest, WithoutACameraComponentThePlacementStillGlides) {
    GameObject& bare = GameObject::Create("Bare");
    // The object has no Camera, which is logged once as an error at creation; the component must
    // still work afterwards.
    auto& lone = bare.AddComponent<CameraMain>();
    EXPECT_EQ(log.Count("no Camera on the same object", LogLevel::Error), 1u);
    // Asks for a field of view of 20, a value the fixture's camera does not have, so changing the
    // wrong camera would be noticed below.
    lone.ChangeState({.localPosition = {0, 5, 0}, .localRotation = {}, .fov = 20, .duration = 0.2f});
    Frames(20);
    EXPECT_EQ(bare.GetTransform().LocalPosition(), Vector3(0, 5, 0));
    EXPECT_EQ(camera->fieldOfView, kGame.fov); // another object's camera is left alone
}

TEST_F(CameraMainTest, TheFailGlideIsStretchedByTheSlowMotion) {
    // Has to exist before GameFailed is raised, because it slows time in answer to that event.
    GameObject::Create("SlowMotion").AddComponent<Gulfway::SlowMotionManager>();
    Events::GameFailed.Call();
    // At full speed the one-second fail glide would be over after these 61 frames, so its still
    // running shows that it follows game time.
    Frames(61); // one second of real time after the glide started
    EXPECT_FALSE(AtFraming(kFail));
    EXPECT_TRUE(main->IsAnySequenceRunning());
    // Returns the number of frames it ran, at most 120. Needing more than 5 shows a clear stretch,
    // not a rounding difference of a frame.
    const int more = driver.RunUntil([&] { return !main->IsAnySequenceRunning(); }, 120);
    EXPECT_GT(more, 5);
    EXPECT_TRUE(AtFraming(kFail));
    Events::GamePreReset.Call(); // also puts the time scale back for the next test
}

// ---- the backdrop ----

class GradientBackgroundTest : public gametest::GameFixture {};

TEST_F(GradientBackgroundTest, FitsTheViewHalfwayToTheFarPlaneAndFollowsTheFieldOfView) {
    GameObject& backdrop = GameObject::Create("Backdrop");
    backdrop.AddComponent<Gulfway::GradientBackground>();
    GameObject& object = GameObject::Create("Main Camera");
    object.SetTag("MainCamera");
    // The camera is moved and turned so that local and world values differ; at the origin a
    // backdrop placed in the wrong space would pass.
    object.GetTransform().SetPosition({3, 4, 5});
    object.GetTransform().SetEulerAngles({20, 30, 0});
    auto& camera = object.AddComponent<Camera>();
    camera.farClipPlane = 100;
    camera.fieldOfView = 60;
    camera.aspect = 0.5f;
    Frames(1);
    Transform& t = backdrop.GetTransform();
    ASSERT_EQ(t.Parent(), &object.GetTransform());
    EXPECT_LT(Quaternion::Angle(t.Rotation(), Quaternion::Identity()), 0.01f); // world turn kept
    // Half of the far distance: 100 / 2 = 50 along the camera's own forward axis.
    EXPECT_LT(Vector3::Distance(t.LocalPosition(), {0, 0, 50}), 1e-4f);
    // The view height at distance 50 is 2 * 50 * tan(30°) = 57.735, and the width is that times
    // the aspect of 0.5, 28.868.
    EXPECT_NEAR(t.LocalScale().x, 28.868f, 0.01f);
    EXPECT_NEAR(t.LocalScale().y, 57.735f, 0.01f);
    EXPECT_EQ(t.LocalScale().z, 1.0f);

    // Changed after the first fit, so the backdrop must fit itself again: 2 * 50 * tan(45°) = 100
    // high and 50 wide.
    camera.fieldOfView = 90;
    Frames(1);
    EXPECT_NEAR(t.LocalScale().y, 100.0f, 0.01f);
    EXPECT_NEAR(t.LocalScale().x, 50.0f, 0.01f);
}

TEST_F(GradientBackgroundTest, WaitsWithOneWarningUntilAMainCameraExists) {
    GameObject& backdrop = GameObject::Create("Backdrop");
    backdrop.AddComponent<Gulfway::GradientBackground>();
    // A scale that is neither the default nor a fitted one, to show that waiting leaves the
    // backdrop untouched.
    backdrop.GetTransform().SetLocalScale({2, 2, 2});
    // Three frames without a camera must give one warning, not one per frame.
    Frames(3);
    EXPECT_EQ(log.Count("no main camera", LogLevel::Warning), 1u);
    EXPECT_EQ(backdrop.GetTransform().Parent(), nullptr);
    EXPECT_EQ(backdrop.GetTransform().LocalScale(), Vector3(2, 2, 2));
    GameObject& object = GameObject::Create("Main Camera");
    object.SetTag("MainCamera");
    // A far plane at 10 puts the backdrop at 5. It appears after the frames of waiting, so the
    // search must still be going on.
    object.AddComponent<Camera>().farClipPlane = 10;
    Frames(1);
    EXPECT_EQ(backdrop.GetTransform().Parent(), &object.GetTransform());
    EXPECT_LT(Vector3::Distance(backdrop.GetTransform().LocalPosition(), {0, 0, 5}), 1e-5f);
}
