// Bootstrap: the start-up hook, the application manager's events, pausing and resuming every
// tween, and the registry of auto-loaded settings assets.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "framework/ApplicationManager.h"
#include "framework/AutoLoader.h"
#include "framework/Events.h"
#include "framework/ScriptableManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "tests/framework/FrameworkTest.h"

using namespace engine;
using frameworktest::FrameworkTest;
using Torvane::Events;
using Torvane::Core::ApplicationManager;
using Torvane::Core::AutoLoader;
using Torvane::Scriptable::AutoLoadableScriptable;
using Torvane::Scriptable::ScriptableManager;

namespace {

// Drives the start-up hook and the application manager through frames, focus and pause signals,
// then reads the outcome from root objects, counters, settings and the time scale. The fixture
// does not run the hook, so each test calls LoadAutoLoadableObjects itself, after registering any
// asset or setting the hook should meet. Scene components have no access to the fixture and reach
// the running test's trace through a file-level pointer that the fixture sets and clears. Handlers
// added to the static events are removed by whoever added them.
std::size_t CountRoots(const Runtime& runtime, std::string_view name) {
    std::size_t n = 0;
    for (const GameObject* root : runtime.Roots())
        if (root->Name() == name) ++n;
    return n;
}

enginetest::Trace* gSceneTrace = nullptr; // the scene component's test trace

// A scene component that records what it sees, the way game components subscribe in Awake.
struct SceneWatcher : Component {
    // Runs inside AddComponent, while the scene is still being built, so a manager found here was
    // made before the scene's own objects.
    void Awake() override {
        const bool present = GameObject::Find("ApplicationManager") != nullptr;
        gSceneTrace->Add(std::string("awake, manager ") + (present ? "present" : "missing"));
        Events::SceneLoaded += {this, &SceneWatcher::OnSceneLoaded};
    }
    void Start() override { gSceneTrace->Add("start"); }
    // Pairs with Awake. Without it the event hub would report the destroyed watcher as still
    // subscribed when the second load replaces the scene.
    void OnDestroy() override { Events::SceneLoaded -= {this, &SceneWatcher::OnSceneLoaded}; }
    void OnSceneLoaded() { gSceneTrace->Add("scene loaded"); }
};

struct PausedCounter {
    int paused = 0, resumed = 0;
    void OnPaused() { ++paused; }
    void OnResumed() { ++resumed; }
};

struct SpeedSettings : AutoLoadableScriptable {
    float speed = 3;
};
struct ColourSettings : AutoLoadableScriptable {};

class Bootstrap : public FrameworkTest {
protected:
    Bootstrap() { gSceneTrace = &trace; }
    // The pointer is cleared here because the trace belongs to the base class, which is destroyed
    // right after this body.
    ~Bootstrap() override {
        Resources::Clear();
        gSceneTrace = nullptr;
    }
};

} // namespace

TEST_F(Bootstrap, TheManagerExistsOnceBeforeTheFirstSceneAndSurvivesSceneLoads) {
    SceneManager::Register("BootstrapScene",
                           [] { GameObject::Create("watcher").AddComponent<SceneWatcher>(); });
    EXPECT_FALSE(AutoLoader::HasLoaded());
    AutoLoader::LoadAutoLoadableObjects();
    AutoLoader::LoadAutoLoadableObjects(); // once per runtime
    EXPECT_TRUE(AutoLoader::HasLoaded());
    EXPECT_EQ(CountRoots(runtime, "ApplicationManager"), 1u);

    SceneManager::LoadScene("BootstrapScene");
    Frames(1);
    // The watcher subscribes in Awake and still hears about the very load that created it, before
    // its own Start.
    EXPECT_EQ(trace.Joined(), "awake, manager present scene loaded start");
    SceneManager::LoadScene("BootstrapScene");
    Frames(1);
    EXPECT_EQ(CountRoots(runtime, "ApplicationManager"), 1u);
    // The trace is not cleared between loads: 2 loads of 3 entries make 6. A first watcher that
    // was still listening would add a seventh.
    EXPECT_EQ(trace.lines.size(), 6u);
    EXPECT_EQ(log.CountLevel(LogLevel::Exception), 0u) << "no duplicate subscription";
}

TEST_F(Bootstrap, TheHookRunsTheServicesInOrderAndConfiguresTheTweenEngine) {
    // Moves the ease away from Linear first, so the check below proves that the hook wrote the
    // setting.
    Tweens::SetDefaultEase(Ease::OutQuad);
    AutoLoader::LoadAutoLoadableObjects();
    EXPECT_EQ(tweens.Settings().defaultEase, Ease::Linear);
    EXPECT_EQ(tweens.Settings().logLevel, TweenLogLevel::ErrorsOnly);
    EXPECT_FALSE(tweens.Settings().recycling);
    EXPECT_EQ(tweens.Settings().defaultUpdateType, UpdateType::Normal);
    EXPECT_GE(tweens.Capacity(), 600u);
    const auto* manager = GameObject::Find("ApplicationManager");
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->SurvivesSceneLoad());
    EXPECT_FALSE(manager->GetComponent<ApplicationManager>()->isNeedToChangeTimeScale);
}

TEST_F(Bootstrap, BackgroundPausesEveryTweenAndReturningPlaysThemAllFromWhereTheyStopped) {
    AutoLoader::LoadAutoLoadableObjects();
    PausedCounter counter;
    Events::ApplicationPaused += {&counter, &PausedCounter::OnPaused};
    Events::ApplicationResumed += {&counter, &PausedCounter::OnResumed};
    float running = 0, pausedByGame = 0;
    Tweens::Float(0, 1, 1, [&](float v) { running = v; });
    Tween own = Tweens::Float(0, 1, 1, [&](float v) { pausedByGame = v; });
    // The first frame starts the tweens without moving them. The next 15 advance 1/60 s each, so
    // with the hook's linear ease both values stand at 15/60 = 0.25.
    Frames(1 + 15);
    own.Pause();
    driver.SendFocus(false); // the platform reports focus and pause for one transition
    driver.SendPause(true);
    Frames(30);
    // Had the tween kept running, the 30 frames in the background would have brought it to 0.75.
    EXPECT_NEAR(running, 0.25f, 1e-3);
    driver.SendPause(false);
    driver.SendFocus(true);
    Frames(15);
    EXPECT_NEAR(running, 0.5f, 1e-3);
    EXPECT_NEAR(pausedByGame, 0.5f, 1e-3) << "resuming plays the tweens the game had paused too";
    // Focus and pause are not merged into one transition: each signal raises its own event, so two
    // signals each way give 2 and 2.
    EXPECT_EQ(counter.paused, 2);
    EXPECT_EQ(counter.resumed, 2);
    EXPECT_EQ(Time::TimeScale(), 1) << "the time scale is left alone";
    // The counter lives on this test's stack, while the events are static and would keep pointing
    // at it.
    Events::ApplicationPaused -= {&counter, &PausedCounter::OnPaused};
    Events::ApplicationResumed -= {&counter, &PausedCounter::OnResumed};
}

TEST_F(Bootstrap, TheManagerCanAlsoStopTime) {
    AutoLoader::LoadAutoLoadableObjects();
    GameObject::Find("ApplicationManager")->GetComponent<ApplicationManager>()->isNeedToChangeTimeScale =
        true;
    // The signals are crossed here: regained focus undoes a pause, and an ended pause undoes lost
    // focus. The latest signal decides, and the two need not agree.
    driver.SendPause(true);
    EXPECT_EQ(Time::TimeScale(), 0);
    driver.SendFocus(true);
    EXPECT_EQ(Time::TimeScale(), 1);
    driver.SendFocus(false);
    EXPECT_EQ(Time::TimeScale(), 0);
    driver.SendPause(false);
    EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(Bootstrap, SettingsAssetsAreRegisteredByTheirOwnType) {
    auto speed = std::make_shared<SpeedSettings>();
    Resources::Register("Settings/Speed", speed);
    AutoLoader::LoadAutoLoadableObjects();
    // Compares shared pointers, so the registry must hand out the registered object itself and not
    // an equal copy.
    EXPECT_EQ(ScriptableManager::GetSettingsAsset<SpeedSettings>(), speed);
    EXPECT_THROW((void)ScriptableManager::GetSettingsAsset<ColourSettings>(), std::out_of_range);

    // The path differs but the type is the same, and the type is the key. Initialize is called
    // directly because the hook does its work once per runtime.
    Resources::Register("Settings/Speed2", std::make_shared<SpeedSettings>());
    EXPECT_THROW(ScriptableManager::Initialize(), std::invalid_argument) << "two assets of one type";
}
