// The runner's camera rig as the scene builds it: the main camera under the runner in its game
// framing, framings that keep the runner and a tall tower in view, the fitted backdrop, and
// the phase changes driving the glides and the slow motion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/common/CameraRig.h"
#include "content/common/FramingWatch.h"
#include "content/runner/RunnerScene.h"
#include "content/runner/levels/LevelSource.h"
#include "framework/Events.h"
#include "game/camera/CameraMain.h"
#include "game/common/Names.h"
#include "game/common/ObjectManager.h"
#include "game/common/Runner.h"
#include "game/flow/Player.h"
#include "game/level/LevelTiles.h"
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

    /// The tower at `cubes` cubes, as collecting and spending them leaves it.
    static void Tower(int cubes) {
        Transform& stacks = *ObjectManager::instance->stacks;
        Vector3 at = stacks.LocalPosition();
        at.y = runner::TowerStartY + runner::TowerCubeStep * static_cast<float>(cubes);
        stacks.SetLocalPosition(at);
    }

    Camera* camera = nullptr;
    CameraMain* main = nullptr;
};

TEST_F(RunnerRig, TheMainCameraRidesWithTheRunnerInItsGameFraming) {
    const Transform& runner = Player::GetInstance()->GetTransform();
    EXPECT_TRUE(camera->GetGameObject().CompareTag("MainCamera"));
    ASSERT_NE(camera->GetTransform().Parent(), nullptr);
    EXPECT_EQ(camera->GetTransform().Parent()->Parent(), &runner) << "under the holder that frames the tower";
    EXPECT_TRUE(At(main->gameState));
    EXPECT_EQ(Application::TargetFrameRate(), 60);

    GameObject* backdrop = GameObject::Find("GradientBackground");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->GetTransform().Parent(), &camera->GetTransform());
    EXPECT_FLOAT_EQ(backdrop->GetTransform().LocalPosition().z, camera->farClipPlane * 0.5f);
    EXPECT_LT(Quaternion::Angle(backdrop->GetTransform().LocalRotation(), Quaternion::Identity()), 0.01f);
}

// Every framing shows the runner's foot and, with the holder's help, the head on a 30-cube
// tower clear of the HUD; in play the outer lanes are readable 60 units ahead.
TEST_F(RunnerRig, EveryFramingKeepsTheRunnerAndATallTowerInView) {
    const Transform& foot = GameObject::Find(names::Hole)->GetTransform();
    Tap();
    Frames(120); // out of the start view
    for (const CameraState* s : {&main->gameState, &main->failState, &main->succeedState}) {
        main->ChangeStateInstantly(*s);
        Frames(1);
        EXPECT_TRUE(OnScreen(foot.Position()));
    }
    for (const CameraState* s : {&main->gameState, &main->failState, &main->succeedState}) {
        main->ChangeStateInstantly(*s);
        Tower(30);
        Frames(90);
        EXPECT_TRUE(OnScreen(foot.Position()));
        EXPECT_TRUE(content::FramingWatch::In()->HeadInView());
        Tower(0);
        Frames(90);
    }
    // The win's picture ends on the ground: the view meets it three quarters of the way up.
    main->ChangeStateInstantly(main->succeedState);
    Frames(1);
    const Vector3 near = camera->ScreenToWorldPoint({270, 720, 1});
    const Vector3 far = camera->ScreenToWorldPoint({270, 720, 2});
    ASSERT_LT(far.y, near.y) << "looking down there";
    const Vector3 onGround = near + (far - near) * ((near.y + 0.45f) / (near.y - far.y));
    const Transform& ground = GameObject::Find("Scenery")->GetTransform().Find("Ground")->GetTransform();
    EXPECT_LT(std::fabs(onGround.x - ground.Position().x), ground.LocalScale().x * 0.5f) << "not the sky";
    main->ChangeStateInstantly(main->gameState);
    const Vector3 at = foot.Position();
    for (float lane : {-3.0f, 6.0f})
        EXPECT_TRUE(OnScreen(Vector3(lane, 0, at.z + 60)));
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

namespace {

// The most cubes a shipped level holds: the tallest tower a player collecting every one can
// build (the tower has no more than it holds).
int TallestShippedTower() {
    int most = 0;
    const auto& walls = content::runner::WallStackColors();
    for (const auto& level : content::runner::LoadLevelImages(STACKRUN_SOURCE_DIR "/assets/levels")) {
        int cubes = 0;
        for (int y = 0; y < level->Height(); ++y)
            for (int x = 0; x < level->Width(); ++x)
                cubes += LevelTiles::Classify(level->GetPixel(x, y), walls) == LevelTiles::TileKind::Cube;
        most = std::max(most, cubes);
    }
    return std::min(most, runner::TowerCubes);
}

} // namespace

// Up to the tallest tower a shipped level allows, grown far faster than any road gives cubes
// and spent as fast, the head never leaves the picture or goes under the HUD, the camera moves
// a little each frame, and a reset puts it back in its game framing at once.
TEST_F(RunnerRig, TheCameraFramesTheTallestTowerClearOfTheHudEasingAllTheWay) {
    const int tallest = TallestShippedTower();
    ASSERT_GT(tallest, 60) << "the shipped levels hold towers worth framing";
    content::FramingWatch* watch = content::FramingWatch::In();
    ASSERT_NE(watch, nullptr);
    Transform& holder = *camera->GetTransform().Parent();
    const Transform& runner = Player::GetInstance()->GetTransform();
    const Transform& foot = GameObject::Find(names::Hole)->GetTransform();
    Tap();
    Frames(2);
    const int offBefore = watch->OffScreenFrames();
    Vector3 last = camera->GetTransform().Position() - runner.Position();
    float biggestStep = 0;
    const auto frame = [&] {
        Frames(1);
        const Vector3 now = camera->GetTransform().Position() - runner.Position();
        biggestStep = std::max(biggestStep, Vector3::Distance(now, last));
        last = now;
    };
    for (int cubes = 1; cubes <= tallest; ++cubes) { // 15 cubes a second
        Tower(cubes);
        for (int f = 0; f < 4; ++f)
            frame();
    }
    for (int f = 0; f < 120; ++f)
        frame();
    EXPECT_TRUE(watch->HeadInView());
    EXPECT_TRUE(OnScreen(foot.Position())) << "the foot too";
    EXPECT_GT(holder.LocalPosition().Magnitude(), 10.0f) << "the camera has moved out";
    for (int cubes = tallest; cubes >= 0; cubes -= 1) { // spent a cube every other frame
        Tower(cubes);
        frame();
        frame();
    }
    EXPECT_EQ(watch->OffScreenFrames(), offBefore);
    EXPECT_LT(biggestStep, 1.5f) << "eased, never a jump";

    // A reset mid-glide: the camera is in its game framing at once, the holder back in place.
    Tower(tallest);
    Frames(30);
    Player::GetInstance()->GameOver();
    Frames(20);
    Tap();
    Frames(1);
    EXPECT_EQ(holder.LocalPosition(), content::RunnerFramings().startOffset) << "back in the start view";
    EXPECT_TRUE(At(main->gameState));
}

// The start screen shows the road ahead from high up; the run eases in to a view close behind
// the runner, who then shows at least half as large again; a reset mid-ease is the start view
// at once, as at a fresh start.
TEST_F(RunnerRig, ARunEasesInFromTheStartViewToACloserOne) {
    Transform& holder = *camera->GetTransform().Parent();
    const Vector3 start = content::RunnerFramings().startOffset;
    ASSERT_GT(start.Magnitude(), 5.0f);
    const Transform& head = *GameObject::Find(names::StickMan)->GetTransform().Find("Head");
    const Transform& foot = GameObject::Find(names::Hole)->GetTransform();
    const auto shownHeight = [&] {
        return camera->WorldToScreenPoint(head.Position()).y - camera->WorldToScreenPoint(foot.Position()).y;
    };
    EXPECT_EQ(holder.LocalPosition(), start);
    const Vector3 fresh = camera->GetTransform().Position() - foot.Position();
    const float atStart = shownHeight();
    const Vector3 road = foot.Position();
    for (float lane : {-3.0f, 6.0f})
        EXPECT_TRUE(OnScreen(Vector3(lane, 0, road.z + 90))) << "the road well ahead, lane " << lane;

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first run" : "after a reset mid-ease");
        Tap();
        Frames(1);
        Vector3 last = holder.LocalPosition();
        float biggestStep = 0;
        for (int f = 0; f < (round == 0 ? 120 : 8); ++f) {
            Frames(1);
            biggestStep = std::max(biggestStep, Vector3::Distance(holder.LocalPosition(), last));
            last = holder.LocalPosition();
        }
        EXPECT_LT(biggestStep, 1.5f) << "eased, never a jump";
        if (round == 0) {
            EXPECT_LT(holder.LocalPosition().Magnitude(), 0.5f) << "in the run's own view within two seconds";
            EXPECT_GT(shownHeight(), atStart * 1.4f) << "the runner shows larger in a run";
        }
        Player::GetInstance()->GameOver();
        Frames(20);
        Tap();
        Frames(1);
        EXPECT_EQ(holder.LocalPosition(), start);
        EXPECT_LT(Vector3::Distance(camera->GetTransform().Position() - foot.Position(), fresh), 1e-3f);
    }
}

// The glide round to the win's side framing sweeps the view across the road: a runner in an
// outer lane stays in the picture all the way, also on the tall tower a ten-times win leaves.
TEST_F(RunnerRig, TheWinsGlideKeepsARunnerInTheOuterLaneInView) {
    content::FramingWatch* watch = content::FramingWatch::In();
    struct Case {
        float lane;
        int cubes;
    };
    for (const Case& c : {Case{runner::LaneX.front(), 2}, Case{runner::LaneX.front(), 25},
                          Case{runner::LaneX.back(), 25}, Case{runner::LaneX.front(), 45}}) {
        SCOPED_TRACE("lane " + std::to_string(c.lane) + ", " + std::to_string(c.cubes) + " cubes");
        Tap();
        Frames(2);
        Transform& hole = GameObject::Find(names::Hole)->GetTransform();
        hole.SetLocalPosition({c.lane, hole.LocalPosition().y, hole.LocalPosition().z});
        Tower(c.cubes);
        Frames(60);
        const int before = watch->OffScreenFrames();
        Torvane::Events::LevelFinished.Call();
        driver.RunSeconds(2);
        EXPECT_TRUE(At(main->succeedState));
        EXPECT_EQ(watch->OffScreenFrames(), before);
        services->input.QueueKeyTap(KeyCode::R);
        Frames(3);
    }
}
