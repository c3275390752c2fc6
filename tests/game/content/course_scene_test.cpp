// The course scene played in-process: a reset in the middle of a run (with a sprint, fuel and
// a dash still running) leaves exactly what a fresh load does, shadows too; a tap one frame after the win
// lays out the next level; the help overlay reads the character that exists now; turning the
// top-down view never steers the character off the track; the bot held fast gets going again;
// falls cost lives and the last loses the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/common/BlobShadow.h"
#include "content/common/LevelStars.h"
#include "content/course/CourseBot.h"
#include "content/course/CourseBuilder.h"
#include "content/course/CourseClock.h"
#include "content/course/CourseLevels.h"
#include "content/course/CourseLives.h"
#include "content/course/CourseScene.h"
#include "framework/Events.h"
#include "game/camera/CameraHolder.h"
#include "game/camera/TopDownCamera.h"
#include "game/common/UI.h"
#include "game/screens/Game.h"
#include "game/screens/HelpUI.h"
#include "game/screens/PauseMenu.h"
#include "kit/movement/MovementCharacterController.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/game/GameFixture.h"

using namespace engine;
using content::course::CourseBuilder;

namespace {

class CourseScene : public gametest::GameFixture {
protected:
    // Register has to come before LoadScene, which finds the scene by name. The two frames run
    // here count towards the age of a fresh load when a reset is compared with it.
    CourseScene() {
        content::course::Register();
        SceneManager::LoadScene(content::course::SceneName);
        Frames(2);
    }
    // Looked up on each call because a reset destroys the character and builds another. A
    // reference kept across a reset would point at the destroyed one.
    static Gulfway::MovementCharacterController& Character() {
        return *CourseBuilder::Instance()->Movement();
    }

    /// What a run starts from, to compare a reset with (the cooldown after the same frames may
    /// differ by one physics step, the frame and step clocks being apart).
    struct Start {
        Vector3 position;
        float speed, fuel, cooldown, gravity;
        bool canDash, canJump, canControl;
        int checkPoints;
        std::size_t objects;
        std::size_t shadows, shadowsDrawn;
    };
    static void ExpectSame(const Start& a, const Start& b) {
        EXPECT_LT(Vector3::Distance(a.position, b.position), 1e-3f);
        EXPECT_NEAR(a.cooldown, b.cooldown, 0.021f);
        EXPECT_EQ(a.speed, b.speed);
        EXPECT_EQ(a.fuel, b.fuel);
        EXPECT_EQ(a.gravity, b.gravity);
        EXPECT_EQ(a.canDash, b.canDash);
        EXPECT_EQ(a.canJump, b.canJump);
        EXPECT_EQ(a.canControl, b.canControl);
        EXPECT_EQ(a.checkPoints, b.checkPoints);
        EXPECT_EQ(a.objects, b.objects) << "the level's pieces, one digit each";
        EXPECT_EQ(a.shadows, b.shadows) << "none left of the last run's, none missing";
        EXPECT_EQ(a.shadowsDrawn, b.shadowsDrawn);
    }
    static Start Read() {
        auto& m = Character();
        std::size_t objects = 0;
        for (const char* name : {"Sprint", "Fuel", "Crate(Clone)", "LooseBox", "CheckPoint", "Finish"})
            objects = objects * 10 + (GameObject::Find(name) != nullptr);
        std::size_t shadows = 0, drawn = 0;
        for (const GameObject* root : Runtime::Current().Roots())
            for (const auto* shadow : root->GetComponentsInChildren<content::BlobShadow>(true)) {
                ++shadows;
                drawn += shadow->GetComponent<Renderer>()->Enabled();
            }
        return {m.GetTransform().Position(),
                m.RunningSpeed,
                m.JetPackFuel,
                m.DashCooldown,
                m.Gravity,
                m.CanDash,
                m.CanJump,
                m.CanControl,
                CourseBuilder::Instance()->Controls()->CheckPointsReached(),
                objects,
                shadows,
                drawn};
    }
};

TEST_F(CourseScene, AResetMidRunEqualsAFreshStart) {
    Frames(30); // standing on the track
    const Start fresh = Read();
    EXPECT_LT(Vector3::Distance(fresh.position, content::course::CourseStart), 0.05f);
    EXPECT_EQ(fresh.speed, content::course::CourseRunningSpeed);
    Tap();
    // Through the sprint (z 10) and, steered left, the fuel (z 16); a dash still running.
    services->input.QueuePointerDown({400, 900});
    for (int i = 0; i < 40; ++i) {
        services->input.QueuePointerMove({400.0f - 6.0f * static_cast<float>(i), 900});
        Frames(1);
    }
    services->input.QueuePointerUp({160, 900});
    driver.RunUntil([] { return Character().GetTransform().Position().z > 17; }, 600);
    ASSERT_GT(Character().RunningSpeed, content::course::CourseRunningSpeed) << "the sprint runs";
    ASSERT_EQ(GameObject::Find("Sprint"), nullptr);
    Character().DashCooldown = 0;
    Character().Dash();
    ASSERT_FALSE(Character().CanControl);
    const Ref<Gulfway::MovementCharacterController> old(Character());

    services->input.QueueKeyTap(KeyCode::R);
    Frames(1);
    EXPECT_FALSE(old) << "the last run's character is gone with its routines";
    EXPECT_EQ(Read().shadows, fresh.shadows) << "the last run's shadows gone with their level";
    EXPECT_EQ(Read().shadowsDrawn, fresh.shadowsDrawn) << "the gems' shadows back with them";
    EXPECT_FALSE(GameManager::isGameStarted);
    Frames(31); // as many as the fresh load ran
    ExpectSame(Read(), fresh);
    driver.RunSeconds(5); // the old sprint's and dash's ends would land now
    EXPECT_EQ(Character().RunningSpeed, content::course::CourseRunningSpeed);
    EXPECT_TRUE(Character().CanControl);
    EXPECT_EQ(Character().Gravity, -30);

    auto* help = GameObject::Find("HelpUI")->GetComponent<Gulfway::UI::HelpUI>();
    EXPECT_EQ(help->Player.Get(), &Character());
}

TEST_F(CourseScene, ATapOneFrameAfterTheWinLaysOutTheNextLevel) {
    // Counts the calls across both the win and the tap after it, so a success raised a second time
    // would show as 2.
    int succeeded = 0;
    struct Counter {
        int* n;
        void On() { ++*n; }
    } counter{&succeeded};
    Torvane::Events::GameSucceed += {&counter, &Counter::On};
    Tap();
    Frames(2);
    // Straight onto the finish line of the first level.
    auto& m = Character();
    // One unit short of the line, so the character's own running carries it across.
    m.GetTransform().SetPosition(
        {0, 0.95f, content::course::FinishOf(content::course::CourseLevels()[0]) - 1});
    // Stops as soon as the win is flagged, so the tap below lands on the very next frame.
    driver.RunUntil([] { return GameManager::isGameSucceed; }, 120);
    ASSERT_TRUE(GameManager::isGameSucceed);
    Tap();
    Frames(1);
    Torvane::Events::GameSucceed -= {&counter, &Counter::On};
    EXPECT_EQ(succeeded, 1);
    EXPECT_FALSE(GameManager::isGameStarted);
    // The index counts from zero, so 1 is the second level.
    EXPECT_EQ(CourseBuilder::Instance()->LevelIndex(), 1);
    EXPECT_NE(GameObject::Find("Teleport"), nullptr) << "the second level's teleport";
    EXPECT_LT(Vector3::Distance(Character().GetTransform().Position(), content::course::CourseStart), 0.05f);
    EXPECT_EQ(Character().RunningSpeed, content::course::CourseRunningSpeed);
}

TEST_F(CourseScene, TheOnScreenButtonsDriveTheCharacterAndTheView) {
    // Reference layout 1080 x 1920, drawn at half size; pointer positions from the bottom left.
    auto press = [&](Vector2 at) {
        services->input.QueuePointerDown(at);
        services->input.QueuePointerUp(at);
        Frames(1);
    };
    // In pixels these are jump (445, 105), dash (440, 235), carry (90, 105) and view (480, 750).
    // The view button is measured from the top edge, hence 1920 - 420.
    const Vector2 jump{(1080 - 190) / 2.0f, 210 / 2.0f}, dash{(1080 - 200) / 2.0f, 470 / 2.0f};
    const Vector2 carry{180 / 2.0f, 210 / 2.0f}, view{(1080 - 120) / 2.0f, (1920 - 420) / 2.0f};
    // The halved positions above only hit the buttons at this width.
    ASSERT_EQ(Screen::Width(), 540);
    Tap();
    driver.RunSeconds(0.5f);
    ASSERT_TRUE(Character().IsGrounded());
    ASSERT_TRUE(GameManager::IsRunning()) << "a button press is no tap on the touch pad";
    press(jump);
    EXPECT_GT(Character().Velocity().y, 5);
    driver.RunSeconds(1.5f); // landed, and the dash cooled down
    press(dash);
    EXPECT_FALSE(Character().CanControl);

    // The crate of the first level, with the character beside it.
    driver.RunSeconds(0.6f);
    Character().GetTransform().SetPosition({-1.4f, 0.95f, 56.6f});
    // The hold needs some frames after the move to notice the crate; pressing carry before
    // CloseItem is set would have nothing to pick up.
    driver.RunUntil([] { return CourseBuilder::Instance()->Hold()->CloseItem() != nullptr; }, 30);
    press(carry);
    EXPECT_TRUE(CourseBuilder::Instance()->Hold()->Busy);

    auto* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    press(view);
    // The two camera components take turns: the view button and the V key each switch one on and
    // the other off.
    EXPECT_TRUE(camera->GetComponent<Gulfway::TopDownCamera>()->Enabled());
    EXPECT_FALSE(camera->GetComponent<Gulfway::CameraHolder>()->Enabled());
    ASSERT_NE(GameObject::Find("TurnLeft"), nullptr) << "the turn buttons show in the top view";
    services->input.QueueKeyTap(KeyCode::V);
    Frames(1);
    EXPECT_TRUE(camera->GetComponent<Gulfway::CameraHolder>()->Enabled());
    EXPECT_EQ(GameObject::Find("TurnLeft"), nullptr);
}

TEST_F(CourseScene, TheFuelReadoutShowsWhatThePickupsAdd) {
    Tap();
    Frames(2);
    auto& m = Character();
    // Placed just before the fuel and on its side of the track, so running on collects it.
    m.GetTransform().SetPosition({-1.2f, 0.95f, 15});
    driver.RunUntil([&] { return m.JetPackFuel > 0; }, 120);
    Frames(3);
    auto* help = GameObject::Find("HelpUI")->GetComponent<Gulfway::UI::HelpUI>();
    ASSERT_TRUE(help->JetPackFuel);
    // The total equals the amount in the log line because the tank was empty before the pickup.
    EXPECT_EQ(help->JetPackFuel->GetText(), "30");
    EXPECT_TRUE(log.Contains("Fuel +30"));
}

TEST_F(CourseScene, TheLevelBarFollowsTheCharacterAndOnePauseMenuIsBuilt) {
    auto* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetComponentsInChildren<Gulfway::UI::PauseMenu>(true).size(), 1u);
    auto* game = canvas->GetComponentInChildren<Gulfway::UI::Game>(true);
    ASSERT_NE(game, nullptr);
    // This reference is used again after the reset below, so the bar has to outlive it, unlike the
    // character.
    const Image& bar = *game->progressBar;
    Tap();
    Frames(2);
    EXPECT_LT(bar.FillAmount(), 0.02f);
    const float finish = content::course::FinishOf(content::course::CourseLevels()[0]);
    // The midpoint in z between start and finish should fill half the bar; the 0.05 tolerance
    // covers the distance run in the frame that follows.
    const float halfway = (content::course::CourseStart.z + finish) / 2;
    Character().GetTransform().SetPosition({0, 0.95f, halfway});
    Frames(1);
    EXPECT_NEAR(bar.FillAmount(), 0.5f, 0.05f) << "the course's character, not the runner, fills the bar";
    services->input.QueueKeyTap(KeyCode::R);
    Frames(2);
    Tap();
    Frames(2);
    EXPECT_LT(bar.FillAmount(), 0.02f) << "a new run starts from an empty bar";
}

TEST_F(CourseScene, TurningTheTopDownViewKeepsTheCharacterOnTheTrackRunningForwardInView) {
    for (const int turnFrames : {10, 30}) { // 3 degrees a frame: a 30 and a 90 degree turn
        SCOPED_TRACE(turnFrames);
        services->input.QueueKeyTap(KeyCode::R);
        Frames(31);
        Tap();
        Frames(2);
        services->input.QueueKeyTap(KeyCode::V);
        Frames(1);
        Camera* camera = Camera::Main();
        ASSERT_NE(camera, nullptr);
        ASSERT_TRUE(camera->GetComponent<Gulfway::TopDownCamera>()->Enabled());
        services->input.QueueKey(KeyCode::Q, true);
        Frames(turnFrames);
        services->input.QueueKey(KeyCode::Q, false);
        Frames(1);
        const Transform& view = camera->GetTransform();
        const Vector3 look = view.Forward();
        ASSERT_NEAR(Mathf::Atan2(look.x, look.z) * Mathf::Rad2Deg, -3.0f * static_cast<float>(turnFrames),
                    1.0f)
            << "the view turned";

        const float fromZ = Character().GetTransform().Position().z;
        float widest = 0, farthestOffView = 0;
        const double start = Time::UnscaledTime();
        while (Time::UnscaledTime() - start < 2.5) {
            Frames(1);
            const Vector3 at = Character().GetTransform().Position();
            widest = std::max(widest, std::abs(at.x));
            const Vector3 toCharacter = (at - view.Position()).Normalized();
            farthestOffView = std::max(farthestOffView, Vector3::Angle(view.Forward(), toCharacter));
        }
        EXPECT_LT(widest, content::course::TrackHalfWidth - 0.5f) << "clear of the rails";
        EXPECT_GT(Character().GetTransform().Position().z - fromZ, 12) << "running down the track";
        EXPECT_LT(farthestOffView, 30) << "the character stays in the middle of the view";
        EXPECT_TRUE(GameManager::IsRunning());
    }
}

TEST_F(CourseScene, TheBotHeldFastAgainstABumperByTheRailGetsGoingAgain) {
    content::course::CourseBot bot(services->input);
    bot.startDelay = 0;
    int frame = 0;
    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            bot.BeforeFrame(frame++);
            Frames(1);
        }
    };
    play(40); // the bot's tap starts the run
    ASSERT_TRUE(GameManager::IsRunning());
    // Steered into the first level's bumper from beside the rail, it is bumped back and stunned
    // again before each stun ends: no steering or jump gets it out, and a run once stayed so
    // for good. Two detours fail here; the new start after them gets it past.
    Character().GetTransform().SetPosition({2.6f, 0.95f, 62.9f});
    float furthest = 0;
    for (int second = 0; second < 50 && furthest < 66; ++second) {
        play(60);
        if (CourseBuilder::Instance()->Movement())
            furthest = std::max(furthest, Character().GetTransform().Position().z);
    }
    EXPECT_GT(furthest, 66) << "past the bumper within 50 s";
}

TEST_F(CourseScene, EachFallCostsALifeWithAFlashAndTheLastLosesTheRunUntilTheReset) {
    auto* lives = content::course::CourseLives::Instance();
    ASSERT_NE(lives, nullptr);
    const Text& readout = *lives->readout;
    const Image& flash = *lives->flash;
    EXPECT_EQ(readout.GetText(), "LIVES 3");
    Tap();
    Frames(2);
    auto fall = [&] { // over the first gap: down into the kill zone and back at the start
        const int loads = CourseBuilder::Instance()->Controls()->CheckPointLoads();
        Character().GetTransform().SetPosition({0, 0.95f, 41});
        driver.RunUntil([&] { return CourseBuilder::Instance()->Controls()->CheckPointLoads() > loads; },
                        300);
        Frames(1);
    };
    for (const int left : {2, 1}) {
        SCOPED_TRACE(left);
        fall();
        EXPECT_EQ(lives->Lives(), left);
        EXPECT_EQ(readout.GetText(), "LIVES " + std::to_string(left));
        EXPECT_GT(flash.GetColor().a, 0.3f) << "the screen flashes";
        EXPECT_TRUE(GameManager::IsRunning());
        driver.RunSeconds(1);
        EXPECT_EQ(flash.GetColor().a, 0) << "and clears";
    }
    EXPECT_TRUE(log.Contains("Life lost, 1 left"));
    Character().GetTransform().SetPosition({0, 0.95f, 41});
    ASSERT_GT(driver.RunUntil([] { return GameManager::IsGameFailed(); }, 300), 0);
    EXPECT_EQ(lives->Lives(), 0);
    // The frame that loses the run shows the loss screen without the controls under it.
    const Transform* buttons = GameObject::Find("Canvas")->GetTransform().Find("CourseButtons");
    ASSERT_NE(buttons, nullptr);
    EXPECT_FALSE(buttons->GetGameObject().ActiveInHierarchy());
    Frames(1);
    Tap(); // one frame after the loss, the flash still fading
    Frames(2);
    EXPECT_FALSE(GameManager::IsGameStarted());
    EXPECT_EQ(CourseBuilder::Instance()->LevelIndex(), 0) << "the same level again";
    EXPECT_EQ(lives->Lives(), 3);
    EXPECT_EQ(readout.GetText(), "LIVES 3");
    EXPECT_EQ(flash.GetColor().a, 0);
    driver.RunSeconds(1);
    EXPECT_EQ(flash.GetColor().a, 0) << "nothing of the last flash comes back";
}

} // namespace

TEST_F(CourseScene, EachLevelSpeaksAPlayersWordsAndTheFirstGapPromptsAJump) {
    const auto& levels = content::course::CourseLevels();
    for (std::size_t level = 0; level < levels.size(); ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        ASSERT_EQ(CourseBuilder::Instance()->LevelIndex(), static_cast<int>(level));
        std::vector<Text*> texts;
        for (GameObject* root : Runtime::Current().Roots())
            if (root) root->GetComponentsInChildren(texts, true);
        for (const Text* text : texts)
            for (const char* word : {"FLAG", "(", "NO EFFECT"})
                EXPECT_EQ(text->GetText().find(word), std::string::npos) << text->GetText();
        EXPECT_EQ(GameObject::Find("JumpButton"), nullptr) << "no buttons on the start screen";

        Tap();
        Frames(2);
        EXPECT_NE(GameObject::Find("JumpButton"), nullptr);
        const float gap = content::course::GapsOf(levels[level]).front().start;
        auto& m = Character();
        m.GetTransform().SetPosition({0, 0.95f, gap - 4});
        Frames(2);
        EXPECT_EQ(GameObject::Find("JumpPrompt") != nullptr, level == 0) << "only the first level teaches";
        m.GetTransform().SetPosition({0, 0.95f, content::course::FinishOf(levels[level]) - 1});
        driver.RunUntil([] { return GameManager::isGameSucceed; }, 120);
        ASSERT_TRUE(GameManager::isGameSucceed);
        EXPECT_EQ(GameObject::Find("JumpPrompt"), nullptr);
        EXPECT_EQ(GameObject::Find("JumpButton"), nullptr) << "no buttons on the succeed screen";
        Tap();
        Frames(2);
    }
}

TEST_F(CourseScene, OneThumbSteersJumpsDashesAndCarries) {
    // Pointer positions from the bottom left of the 540 x 960 screen, clear of the buttons.
    const Vector2 at{270, 420};
    auto tap = [&] {
        services->input.QueuePointerDown(at);
        Frames(1);
        services->input.QueuePointerUp(at);
        Frames(1);
    };
    Tap();
    driver.RunSeconds(0.5f);
    ASSERT_TRUE(GameManager::IsRunning());
    auto& m = Character();

    // A drag to the right steers right while it is held, and lets go with the finger.
    const float x0 = m.GetTransform().Position().x;
    services->input.QueuePointerDown(at);
    Frames(1);
    for (int i = 1; i <= 30; ++i) {
        services->input.QueuePointerMove({at.x + 4.0f * static_cast<float>(i), at.y});
        Frames(1);
    }
    EXPECT_GT(m.GetTransform().Position().x, x0 + 0.3f);
    EXPECT_TRUE(m.IsGrounded()) << "a sideways drag is no swipe up";
    services->input.QueuePointerUp({at.x + 120, at.y});
    Frames(1);
    driver.RunSeconds(0.3f);

    // A swipe up jumps, a second stroke in the same press jumps again in the air.
    ASSERT_TRUE(m.IsGrounded());
    services->input.QueuePointerDown(at);
    Frames(1);
    for (int i = 1; i <= 4; ++i) {
        services->input.QueuePointerMove({at.x, at.y + 20.0f * static_cast<float>(i)});
        Frames(1);
    }
    EXPECT_GT(m.Velocity().y, 5) << "the swipe up jumped";
    driver.RunSeconds(0.25f);
    ASSERT_TRUE(m.HasAirJump());
    for (int i = 1; i <= 4; ++i) { // back down a little, then up again
        services->input.QueuePointerMove({at.x, at.y + 80 - 10.0f * static_cast<float>(i)});
        Frames(1);
    }
    for (int i = 1; i <= 5; ++i) {
        services->input.QueuePointerMove({at.x, at.y + 40 + 20.0f * static_cast<float>(i)});
        Frames(1);
    }
    EXPECT_FALSE(m.HasAirJump()) << "the second stroke used the air jump";
    services->input.QueuePointerUp({at.x, at.y + 140});
    Frames(1);
    driver.RunUntil([&] { return m.IsGrounded(); }, 180);
    driver.RunSeconds(1.5f); // the dash cooled down

    // One tap does nothing to the character; a second one soon after dashes.
    tap();
    EXPECT_TRUE(m.CanControl);
    tap();
    EXPECT_FALSE(m.CanControl) << "a double tap dashes";

    // A long press by the first level's crate picks it up.
    driver.RunSeconds(0.6f);
    m.GetTransform().SetPosition({-1.4f, 0.95f, 56.6f});
    driver.RunUntil([] { return CourseBuilder::Instance()->Hold()->CloseItem() != nullptr; }, 30);
    services->input.QueuePointerDown(at);
    driver.RunSeconds(0.6f);
    EXPECT_TRUE(CourseBuilder::Instance()->Hold()->Busy) << "a long press carries";
    services->input.QueuePointerUp(at);
    Frames(1);
    EXPECT_TRUE(GameManager::IsRunning()) << "no gesture ended the run";
}

TEST_F(CourseScene, TheChaseViewKeepsTheCharacterInViewThroughEveryLevel) {
    content::course::CourseBot bot(services->input);
    bot.startDelay = 0;
    int frame = 0, won = 0, outside = 0;
    std::string where;
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    for (; frame < 60 * 90 && won < 3; ++frame) {
        const bool wasWon = GameManager::isGameSucceed;
        bot.BeforeFrame(frame);
        Frames(1);
        won += !wasWon && GameManager::isGameSucceed;
        const Camera* camera = Camera::Main();
        const auto* m = CourseBuilder::Instance()->Movement();
        if (!camera || !m || !GameManager::IsRunning()) continue;
        // The head and the feet, both inside the picture and in front of the camera.
        for (const float up : {0.9f, -0.9f}) {
            const Vector3 p = camera->WorldToScreenPoint(m->GetTransform().Position() + Vector3(0, up, 0));
            if (p.z > 0 && p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h) continue;
            if (outside++ == 0)
                where = "level " + std::to_string(CourseBuilder::Instance()->LevelIndex() + 1) + " at z " +
                        std::to_string(m->GetTransform().Position().z);
        }
    }
    EXPECT_EQ(won, 3);
    EXPECT_EQ(outside, 0) << "first out of view on " << where;

    // A run left alone falls into the first gap three times: seen falling, and seen at once
    // where it is put back each time (the camera once swept back from the bottom of the gap).
    Tap(); // on from the last win
    Frames(2);
    Tap();
    Frames(1);
    ASSERT_TRUE(GameManager::IsRunning());
    for (int i = 0; i < 60 * 40 && GameManager::IsRunning(); ++i) {
        Frames(1);
        const Camera* camera = Camera::Main();
        const auto* m = CourseBuilder::Instance()->Movement();
        if (!camera || !m || !GameManager::IsRunning()) continue;
        const Vector3 p = camera->WorldToScreenPoint(m->GetTransform().Position());
        if (p.z > 0 && p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h) continue;
        if (outside++ == 0)
            where = "the run left alone at z " + std::to_string(m->GetTransform().Position().z) + ", y " +
                    std::to_string(m->GetTransform().Position().y);
    }
    EXPECT_TRUE(GameManager::isGameFailed);
    EXPECT_EQ(outside, 0) << "first out of view on " << where;
}

TEST_F(CourseScene, AWinShowsItsTimeAndStarsAndTheLevelKeepsItsBestAcrossRuns) {
    using engine::PlayerPrefs;
    const auto& first = content::course::CourseLevels()[0];
    const float par = content::course::ParOf(first);
    // A kept result that is no star count (edited by hand) counts as none.
    PlayerPrefs::SetInt("course.level1.stars", 9);
    auto winAfter = [&](float seconds) {
        Tap();
        Frames(2);
        for (float left = seconds; left > 0; left -= 1) { // kept clear of the first gap
            driver.RunSeconds(std::min(left, 1.0f));
            Character().GetTransform().SetPosition({0, 0.95f, 5});
        }
        Character().GetTransform().SetPosition({0, 0.95f, content::course::FinishOf(first) - 1});
        driver.RunUntil([] { return GameManager::isGameSucceed; }, 120);
        EXPECT_TRUE(GameManager::isGameSucceed);
    };
    const content::LevelStars* stars = content::LevelStars::Instance();
    ASSERT_NE(stars, nullptr);
    winAfter(1);
    EXPECT_EQ(stars->Stars(), 3);
    const std::string quick = UI::In()->successMultiplierText->GetText();
    EXPECT_EQ(stars->best->GetText(), "BEST 3 STARS, " + quick + " S");
    EXPECT_EQ(PlayerPrefs::GetInt("course.level1.stars", 0), 3);

    // The first level again, played slowly: one star, and the quick run stays the best.
    Tap();
    Frames(2);
    PlayerPrefs::SetInt(Gulfway::LevelsManager::levelIndexKey, 0);
    services->input.QueueKeyTap(KeyCode::R);
    Frames(2);
    ASSERT_EQ(CourseBuilder::Instance()->LevelIndex(), 0);
    winAfter(par * 1.25f + 1);
    EXPECT_EQ(stars->Stars(), 1);
    EXPECT_EQ(stars->best->GetText(), "BEST 3 STARS, " + quick + " S");
    Tap();
    Frames(2);
    EXPECT_EQ(stars->Stars(), 0) << "the next run has earned nothing yet";
}
