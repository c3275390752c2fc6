// The runner's camera rig as the scene builds it: the main camera under the runner in its game
// framing, framings that keep the runner and a tall tower in view, the fitted backdrop, and
// the phase changes driving the glides and the slow motion.
#include <gtest/gtest.h>

#include "content/common/FramingWatch.h"
#include "framework/Events.h"
#include "game/camera/CameraMain.h"
#include "game/common/Names.h"
#include "game/flow/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"
#include "tests/game/GameFixture.h"

using namespace engine;
using Gulfway::CameraMain;
using Gulfway::CameraState;

class RunnerRig : public gametest::GameFixture {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        LoadRunner({gametest::LevelFromRows({"c.c.", ".c.c", "c.c.", ".c.c"})});
        Frames(2);
        camera = Camera::Main();
        ASSERT_NE(camera, nullptr);
        main = camera->GetGameObject().GetComponent<CameraMain>();
        ASSERT_NE(main, nullptr);
    }
    void TearDown() override { Time::SetTimeScale(1); }

    [[nodiscard]] bool OnScreen(Vector3 world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return p.z > camera->nearClipPlane && p.x >= 0 && p.x <= 540 && p.y >= 0 && p.y <= 960;
    }
    [[nodiscard]] bool At(const CameraState& s) const {
        return Vector3::Distance(camera->GetTransform().LocalPosition(), s.localPosition) < 1e-3f &&
               camera->fieldOfView == s.fov;
    }

    Camera* camera = nullptr;
    CameraMain* main = nullptr;
};

TEST_F(RunnerRig, TheMainCameraRidesWithTheRunnerInItsGameFraming) {
    const Transform& runner = Player::GetInstance()->GetTransform();
    EXPECT_TRUE(camera->GetGameObject().CompareTag("MainCamera"));
    EXPECT_EQ(camera->GetTransform().Parent(), &runner);
    EXPECT_TRUE(At(main->gameState));
    EXPECT_EQ(Application::TargetFrameRate(), 60);

    GameObject* backdrop = GameObject::Find("GradientBackground");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->GetTransform().Parent(), &camera->GetTransform());
    EXPECT_FLOAT_EQ(backdrop->GetTransform().LocalPosition().z, camera->farClipPlane * 0.5f);
    EXPECT_LT(Quaternion::Angle(backdrop->GetTransform().LocalRotation(), Quaternion::Identity()), 0.01f);
}

// Every framing shows the runner's foot and the top of a 30-cube tower (15 units); in play
// the outer lanes are readable 60 units ahead.
TEST_F(RunnerRig, EveryFramingKeepsTheRunnerAndATallTowerInView) {
    const Vector3 foot = GameObject::Find(names::Hole)->GetTransform().Position();
    for (const CameraState* s : {&main->gameState, &main->failState, &main->succeedState}) {
        main->ChangeStateInstantly(*s);
        EXPECT_TRUE(OnScreen(foot));
        EXPECT_TRUE(OnScreen(foot + Vector3(0, 15.5f, 2.25f)));
    }
    main->ChangeStateInstantly(main->gameState);
    for (float lane : {-3.0f, 6.0f})
        EXPECT_TRUE(OnScreen(Vector3(lane, 0, foot.z + 60)));
}

TEST_F(RunnerRig, AFailureSlowsTimeAndGlidesBackOutAndAResetReturnsAtOnce) {
    Tap();
    Frames(10);
    Player::GetInstance()->GameOver();
    Frames(30);
    EXPECT_LT(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(At(main->gameState));
    driver.RunSeconds(3);
    EXPECT_TRUE(At(main->failState));
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    Tap();
    Frames(1);
    EXPECT_TRUE(At(main->gameState));
    EXPECT_FALSE(main->IsAnySequenceRunning());

    Tap();
    Frames(2);
    Torvane::Events::LevelFinished.Call();
    driver.RunSeconds(3);
    EXPECT_TRUE(At(main->succeedState));
    EXPECT_EQ(Time::TimeScale(), 1.0f); // no slow motion on a success
}

// The watch counts a frame when the head projects outside the picture or under a shown HUD
// element, and only then.
TEST_F(RunnerRig, TheFramingWatchCountsFramesWithTheHeadOutOfViewOrUnderTheHud) {
    content::FramingWatch* watch = content::FramingWatch::In();
    ASSERT_NE(watch, nullptr);
    Tap(); // the run's HUD shows
    Frames(2);
    GameObject& pause = GameObject::Find("PauseMenu")->GetTransform().Find("PauseButton")->GetGameObject();
    UiNode node;
    ASSERT_TRUE(UiSystem::Find()->Locate(pause, node));
    const Rect button = node.TargetBounds();
    GameObject& point = GameObject::Create("Watched");
    watch->head = point.GetTransform();
    const auto at = [&](float x, float y, float distance) {
        point.GetTransform().SetPosition(camera->ScreenToWorldPoint({x, y, distance}));
    };
    struct Case {
        const char* where;
        Vector2 pixel;
        float distance;
        bool inView;
    };
    const Case cases[] = {
        {"the middle of the picture", {270, 480}, 30, true},
        {"under the pause button", button.Center(), 30, false},
        {"above the picture", {270, 1000}, 30, false},
        {"left of it", {-20, 480}, 30, false},
        {"behind the camera", {270, 480}, -5, false},
    };
    for (const Case& c : cases) {
        at(c.pixel.x, c.pixel.y, c.distance);
        const int before = watch->OffScreenFrames();
        Frames(3);
        EXPECT_EQ(watch->HeadInView(), c.inView) << c.where;
        EXPECT_EQ(watch->OffScreenFrames() - before, c.inView ? 0 : 3) << c.where;
    }
    // A hidden element hides nothing.
    at(button.Center().x, button.Center().y, 30);
    pause.SetActive(false);
    EXPECT_TRUE(watch->HeadInView());
}
