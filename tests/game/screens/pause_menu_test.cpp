// The pause button and its overlay, the sound switch and the scene chooser, driven by taps where
// a player would press: the run holds still while paused and goes on where it was; restart lays
// the level out again; the chooser opens with a button per scene; the sound choice persists; the
// music fades out while paused.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/Content.h"
#include "content/menu/Menu.h"
#include "game/audio/SoundManager.h"
#include "game/common/Names.h"
#include "game/flow/GameManager.h"
#include "game/flow/Player.h"
#include "game/screens/PauseMenu.h"
#include "platform/app/OffscreenRenderer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/support/GlDriverPin.h"

using namespace engine;

namespace {

// Finds a child by its path below a root object, hidden or not, so a test can ask whether the
// button is off. Both names must exist, as the results are used unchecked.
GameObject& Under(const char* root, const char* path) {
    return GameObject::Find(root)->GetTransform().Find(path)->GetGameObject();
}
float RunnerZ() {
    return Player::GetInstance()->GetTransform().Position().z;
}
engine::AudioSystem& Audio() {
    return *Runtime::Current().GetService<engine::AudioSystem>();
}

} // namespace

class PauseMenu : public gametest::ScreensFixture {
protected:
    // Brings the game to a running level: a few frames to settle, a tap to start, then half a
    // second or so of running. A failed ASSERT leaves only this helper, and the calling test goes
    // on.
    void Start() {
        LoadLevels();
        Frames(3);
        Tap();
        Frames(30);
        ASSERT_TRUE(GameManager::IsRunning());
    }
    // The tap is only queued, so frames must run before its effect can be checked. Checks made
    // after Press therefore see the game two frames later.
    void Press(GameObject& object) {
        TapOn(object);
        Frames(2);
    }
    // The full name is needed because the fixture has the same name as the game's class.
    Gulfway::UI::PauseMenu& Menu() { return Find<Gulfway::UI::PauseMenu>(); }
};

TEST_F(PauseMenu, PausedTheRunHoldsStillAndGoesOnWhereItWas) {
    LoadLevels();
    Frames(3);
    EXPECT_FALSE(Under("PauseMenu", "PauseButton").ActiveSelf()) << "no pause before the run";
    Tap();
    Frames(30);
    GameObject& button = Under("PauseMenu", "PauseButton");
    ASSERT_TRUE(button.ActiveSelf()) << "shown while the run is on";

    Press(button);
    ASSERT_TRUE(Menu().IsPaused());
    EXPECT_TRUE(Under("PauseMenu", "Overlay").ActiveSelf());
    EXPECT_FALSE(button.ActiveSelf());
    // Taken once the pause is in force. The frames that Press runs have already passed, so the
    // position can be compared exactly.
    const float z = RunnerZ();
    Frames(90);
    EXPECT_EQ(RunnerZ(), z) << "the run holds still";
    // A press on the overlay's backdrop, beside the panel, reaches neither the touch pad nor the run.
    UiNode node;
    ASSERT_TRUE(services->ui.Locate(Under("PauseMenu", "Overlay"), node));
    const Vector2 corner(node.TargetBounds().x + 20, node.TargetBounds().y + 20);
    services->input.QueuePointerDown(corner);
    services->input.QueuePointerUp(corner);
    Frames(2);
    EXPECT_TRUE(Menu().IsPaused());
    EXPECT_TRUE(GameManager::IsRunning());

    Press(Under("PauseMenu", "Overlay/Panel/Resume"));
    EXPECT_FALSE(Menu().IsPaused());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Frames(10);
    EXPECT_GT(RunnerZ(), z);
    // The upper bound is there to catch a run that makes up for the 90 frames it stood paused.
    EXPECT_LT(RunnerZ(), z + 2.5f) << "on from where it was";

    services->input.QueueKeyTap(KeyCode::Escape); // Escape pauses and resumes too
    Frames(2);
    EXPECT_TRUE(Menu().IsPaused());
    services->input.QueueKeyTap(KeyCode::Escape);
    Frames(2);
    EXPECT_FALSE(Menu().IsPaused());
}

TEST_F(PauseMenu, RestartLaysTheLevelOutAgainAndGamesOpensTheChooser) {
    Start();
    Press(Under("PauseMenu", "PauseButton"));
    // Starting the level has already written the same load line, so the log is emptied to count
    // the restart's line alone.
    log.Clear();
    Press(Under("PauseMenu", "Overlay/Panel/Restart"));
    Frames(2);
    EXPECT_FALSE(Menu().IsPaused());
    EXPECT_EQ(GameManager::Phase(), GamePhase::Ready);
    EXPECT_EQ(log.Count("LOAD LEVEL :: 0001.png"), 1u);
    EXPECT_LT(RunnerZ(), 0.01f) << "back at the start";

    // After a restart the game waits in the Ready phase, so it takes another tap before there is a
    // run to pause.
    Tap();
    Frames(20);
    Press(Under("PauseMenu", "PauseButton"));
    // The chooser scene must be registered before the button that loads it is pressed.
    content::menu::RegisterMainScene(content::ChooserCards());
    Press(Under("PauseMenu", "Overlay/Panel/Scenes"));
    Frames(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), names::MainScene);
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "leaving a paused run leaves no time stopped";
    // The button of a scene is named "Play" plus the scene's name. The chooser is itself in the
    // list and has no button for itself.
    for (const std::string& scene : content::SceneNames()) {
        if (scene == names::MainScene) continue;
        EXPECT_NE(GameObject::Find("Play" + scene), nullptr) << scene;
    }
    Press(*GameObject::Find("PlayRunner"));
    Frames(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), content::runner::SceneName);
}

TEST_F(PauseMenu, TheSoundChoiceSilencesTheGameThenTheMusicAloneAndIsKept) {
    Start();
    EXPECT_TRUE(Audio().SoundOn());
    // The list gains an entry each time music starts, so its length tells below whether a track
    // was started again.
    EXPECT_EQ(Audio().MusicStarted(), std::vector<std::string>{"runner"}) << "from the start screen on";
    Press(Under("PauseMenu", "PauseButton"));
    GameObject& sound = Under("PauseMenu", "Overlay/Panel/Sound");
    Text& label = *sound.GetTransform().Find("Label")->GetGameObject().GetComponent<Text>();
    Press(sound);
    EXPECT_FALSE(Audio().SoundOn());
    EXPECT_EQ(label.GetText(), "SOUND OFF");
    // The fallback of 1 would be returned if nothing had been saved, so reading 0 proves that the
    // choice was stored.
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Sound, 1), 0);
    // Counted after the sound went off, so the press on Resume that follows must add nothing.
    const std::size_t played = Audio().PlayedCount();
    Press(Under("PauseMenu", "Overlay/Panel/Resume"));
    Frames(2);
    EXPECT_EQ(Audio().PlayedCount(), played) << "not even the click";

    LoadLevels(); // the scene again, as after a restart of the game
    Frames(3);
    EXPECT_FALSE(Audio().SoundOn()) << "the choice is kept";
    // The label is looked up anew, since the scene was loaded again and the earlier reference
    // belongs to the old one.
    EXPECT_EQ(Under("PauseMenu", "Overlay/Panel/Sound/Label").GetComponent<Text>()->GetText(), "SOUND OFF");
    EXPECT_EQ(Audio().MusicStarted().size(), 1u) << "no music with the sound off";

    Tap();
    Frames(30);
    Press(Under("PauseMenu", "PauseButton"));
    // The switch goes round three states: SOUND ON, SOUND OFF, MUSIC OFF and back. From off, this
    // press brings the effects back without the music; the next one starts the music a second
    // time.
    Press(Under("PauseMenu", "Overlay/Panel/Sound"));
    EXPECT_TRUE(Audio().SoundOn());
    EXPECT_FALSE(Audio().MusicOn());
    EXPECT_EQ(Under("PauseMenu", "Overlay/Panel/Sound/Label").GetComponent<Text>()->GetText(), "MUSIC OFF");
    EXPECT_EQ(Audio().MusicStarted().size(), 1u);
    Press(Under("PauseMenu", "Overlay/Panel/Sound"));
    EXPECT_TRUE(Audio().MusicOn());
    EXPECT_EQ(Audio().MusicStarted(), (std::vector<std::string>{"runner", "runner"})) << "back on";
    EXPECT_EQ(Under("PauseMenu", "Overlay/Panel/Sound/Label").GetComponent<Text>()->GetText(), "SOUND ON");
}

TEST_F(PauseMenu, TheMusicFadesOutWhilePausedAndBackInOnResume) {
    Start();
    const engine::Mixer& mixer = Audio().GetMixer();
    const float full = mixer.Levels().music;
    EXPECT_EQ(mixer.MusicGain(), full);
    Press(Under("PauseMenu", "PauseButton"));
    // Press has run just two frames, so the gain is caught part of the way down. The fade must
    // carry on while the run stands still, or it would not reach 0 below.
    EXPECT_GT(mixer.MusicGain(), 0.0f) << "a fade, not a cut";
    EXPECT_LT(mixer.MusicGain(), full);
    Frames(40);
    EXPECT_EQ(mixer.MusicGain(), 0.0f);
    Press(Under("PauseMenu", "Overlay/Panel/Resume"));
    EXPECT_LT(mixer.MusicGain(), full);
    Frames(40);
    EXPECT_EQ(mixer.MusicGain(), full);
}

TEST_F(PauseMenu, TheOverlayAndTheChooserLookAsTheyShould) {
    OffscreenRenderer offscreen(540, 960);
    // Without a GL context the test is skipped, not failed. The driver is pinned after this
    // because that call needs an open context.
    if (!offscreen.Open()) GTEST_SKIP() << "no offscreen GL context";
    enginetest::KeepGlDriverLoaded();
    Screen::SetSize(540, 960);
    Start();
    Press(Under("PauseMenu", "PauseButton"));
    Frames(2);
    auto paused = offscreen.Render(services->render);
    ASSERT_TRUE(paused);
    // Canvas units are twice the pixels; y counts from the bottom. The panel's navy at the
    // centre-left, the green RESUME button above the centre, the purple sound switch below.
    const Color32 panel = paused->GetPixel(270 - 170, 480 + 140);
    EXPECT_LT(panel.r, 40);
    EXPECT_GT(panel.b, panel.r + 20) << "the panel";
    // The centre of the 540 by 960 image is (270, 480), so this reads pixel (150, 575), which is
    // 190 canvas units above the centre. The limits are loose, so small changes of shade still
    // pass.
    const Color32 resume = paused->GetPixel(270 - 120, 480 + 95);
    EXPECT_GT(resume.g, 180);
    EXPECT_LT(resume.r, 110) << "RESUME";
    const Color32 soundOn = paused->GetPixel(270 - 120, 480 - 175);
    EXPECT_GT(soundOn.b, 200);
    EXPECT_GT(soundOn.r, 90) << "the sound switch";

    content::menu::RegisterMainScene(content::ChooserCards());
    // The chooser is loaded directly here instead of through the pause overlay, and gets a few
    // frames before it is drawn.
    SceneManager::LoadScene(names::MainScene);
    Frames(3);
    auto chooser = offscreen.Render(services->render);
    ASSERT_TRUE(chooser);
    const Color32 runner = chooser->GetPixel(270 - 180, 480 + 130 + 20);
    EXPECT_GT(runner.r, 220);
    EXPECT_LT(runner.b, 90) << "the runner's orange card";
    const Color32 backdrop = chooser->GetPixel(20, 100);
    EXPECT_LT(backdrop.r, 60);
    EXPECT_GT(backdrop.b, 60) << "the chooser's backdrop";
}
