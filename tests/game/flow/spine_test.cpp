// The runner's spine driven the way the game runs: scene load, taps, break-up, finish, keys,
// progress across runs and across process starts, and the sound manager's rate limit.
#include <gtest/gtest.h>

#include <limits>

#include "framework/Events.h"
#include "game/audio/SoundManager.h"
#include "game/common/Names.h"
#include "game/common/UI.h"
#include "game/flow/CoinManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/Player.h"
#include "platform/audio/AudioSynth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/ProceduralPose.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/game/GameFixture.h"

using namespace engine;
using Torvane::Events;

namespace {

// Points at the running fixture's list, since the handlers are plain functions. SetUp fills it in
// before adding them, because each handler dereferences it unchecked.
std::vector<std::string>* gOrder = nullptr;
void OnPre() {
    gOrder->push_back("pre");
}
void OnPost() {
    gOrder->push_back("post");
}
// Records the flag as it is during the event, so the tests can prove that it is set before
// listeners are told.
void OnStart() {
    gOrder->push_back(GameManager::isGameStarted ? "start(flag set)" : "start(flag not set)");
}
void OnFailed() {
    gOrder->push_back("failed");
}
void OnSucceed() {
    gOrder->push_back("succeed");
}

// Looked up anew on each call and dereferenced unchecked, so a runner scene has to be loaded
// first.
Animator& StickMan() {
    return *GameObject::Find(names::StickMan)->GetComponent<Animator>();
}

} // namespace

class Spine : public gametest::GameFixture {
protected:
    std::vector<std::string> order;
    // The handlers go in before any scene is loaded, which is how the reset done by the load
    // itself ends up in the list.
    void SetUp() override {
        gOrder = &order;
        Events::GamePreReset += OnPre;
        Events::GamePostReset += OnPost;
        Events::GameStart += OnStart;
        Events::GameFailed += OnFailed;
        Events::GameSucceed += OnSucceed;
    }
    void TearDown() override {
        Events::GamePreReset -= OnPre;
        Events::GamePostReset -= OnPost;
        Events::GameStart -= OnStart;
        Events::GameFailed -= OnFailed;
        Events::GameSucceed -= OnSucceed;
    }
    // The levels are empty and alike, as these tests care only about which index is played. With
    // no finish in them, a test that wants a win raises LevelFinished itself.
    void LoadLevels(int n) {
        std::vector<std::shared_ptr<const Texture>> levels;
        for (int i = 0; i < n; ++i)
            levels.push_back(gametest::LevelFromRows({"....", "....", "....", "...."}));
        LoadRunner(levels);
    }
    // Collects the level named by each start event, oldest first. The names count from 1, so level
    // index 0 appears as "1".
    std::vector<std::string> AnalyticsLevels() const {
        std::vector<std::string> out;
        for (const auto& e : services->analyticsRecord.Events())
            if (e.name == AnalyticsService::GameStartedEvent)
                out.push_back(std::get<std::string>(*e.Find("level")));
        return out;
    }
};

TEST_F(Spine, SceneLoadResetsOnceThenATapStartsTheRun) {
    LoadLevels(2);
    // Checked before any frame has run, so both events come from the load itself.
    EXPECT_EQ(order, (std::vector<std::string>{"pre", "post"}));
    EXPECT_FALSE(GameManager::isGameStarted || GameManager::isGameFailed || GameManager::isGameSucceed);
    Frames(2); // the deferred level load runs
    EXPECT_EQ(log.Count("LOAD LEVEL :: 0001.png"), 1u);
    Tap();
    Frames(1);
    EXPECT_EQ(log.Count("START GAME"), 1u);
    EXPECT_EQ(AnalyticsLevels(), std::vector<std::string>{"1"});
    EXPECT_EQ(order.back(), "start(flag set)");
    EXPECT_TRUE(StickMan().GetBool("isRunning"));
    EXPECT_EQ(StickMan().GetComponent<ProceduralPose>()->CurrentState(), ProceduralPose::State::Running)
        << "the scene names its figure's poses";
    const float z0 = Player::GetInstance()->GetTransform().Position().z;
    Tap(); // a press while running changes nothing
    Frames(30);
    EXPECT_EQ(log.Count("START GAME"), 1u);
    // Shows that the second tap neither stopped nor reset the run.
    EXPECT_GT(Player::GetInstance()->GetTransform().Position().z, z0 + 4.0f);
}

TEST_F(Spine, BreakUpFailsOnceAndTheNextTapResetsInPlace) {
    LoadLevels(2);
    Frames(2);
    Tap();
    Frames(10);
    Player::GetInstance()->GameOver();
    Player::GetInstance()->GameOver(); // twice in one frame: one failure
    // Counting in the list rather than looking at its end is what exposes a repeated event.
    EXPECT_EQ(std::count(order.begin(), order.end(), "failed"), 1);
    EXPECT_TRUE(StickMan().GetBool("isLost"));
    EXPECT_FALSE(StickMan().GetBool("isRunning"));
    const auto finished = services->analyticsRecord.Events().back();
    EXPECT_EQ(finished.name, AnalyticsService::GameFinishedEvent);
    Frames(5);
    Tap();
    Frames(1);
    // The tap after a loss only resets; starting takes another one.
    EXPECT_FALSE(GameManager::isGameStarted);
    EXPECT_FALSE(StickMan().GetBool("isLost") || StickMan().GetBool("isRunning") ||
                 StickMan().GetBool("isWon"));
    EXPECT_EQ(Player::GetInstance()->GetTransform().Position(), Vector3(0, 0.5f, 0));
    // The layout is put off to a later update, so its log line is checked one frame after the
    // reset.
    Frames(1);
    EXPECT_EQ(log.Count("LOAD LEVEL :: 0001.png"), 2u); // the same level again
    EXPECT_EQ(PlayerPrefs::GetInt("level", 0), 0);
}

TEST_F(Spine, AWinAdvancesTheStoredLevelAndTheLevelsWrapAround) {
    LoadLevels(3);
    Frames(2);
    // Four wins over three levels: the stored number goes 0, 1, 2, 3 as the runs start and plays
    // indexes 0, 1, 2, 0, hence the names 1, 2, 3, 1. The last reset lays out stored level 4,
    // index 1, which is why 0002.png appears a second time.
    for (int run = 0; run < 4; ++run) {
        Tap();
        Frames(2);
        Events::LevelFinished.Call();
        EXPECT_EQ(order.back(), "succeed");
        Frames(2);
        Tap(); // resets; the next level is laid out one update later
        Frames(2);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("level", 0), 4);
    EXPECT_EQ(AnalyticsLevels(), (std::vector<std::string>{"1", "2", "3", "1"}));
    EXPECT_EQ(Gulfway::LevelsManager::GetCurrentLevelIndex(), 1); // stored 4 over 3 levels
    EXPECT_EQ(log.Count("LOAD LEVEL :: 0002.png"), 2u);
}

TEST_F(Spine, TheBalanceAndTheLevelReachedAreKeptFromOneProcessToTheNext) {
    LoadLevels(2);
    Frames(2);
    Gulfway::CoinManager::ChangeCoinsCount(5);
    Gulfway::CoinManager::ChangeCoinsCount(-2);
    Tap();
    Frames(2);
    Events::LevelFinished.Call();
    // No frame passes between the win and this tap, so the new level has to be stored as soon as
    // the win is raised.
    Tap();
    Frames(2);
    EXPECT_EQ(Gulfway::CoinManager::GetCoinsCount(), 3); // runs reset in place: the balance stays
    // A new process: a fresh runtime on the same stored values.
    runtime.DestroySceneObjects();
    LoadLevels(2);
    EXPECT_EQ(Gulfway::CoinManager::GetCoinsCount(), 3);
    // One win was stored before the scene was destroyed, so the reloaded game begins at the second
    // level.
    EXPECT_EQ(Gulfway::LevelsManager::GetCurrentLevelIndex(), 1);
}

TEST_F(Spine, StoredValuesThatCannotBeProgressAreLoggedAndNeverOverflow) {
    // The value type holds a number or a text, which lets one table cover both kinds of bad entry.
    // With a 32-bit int the largest value wraps to index 1 and stays as it is after a win. The
    // text and the negative number count as 0, so a win stores 1.
    struct Case {
        SettingValue stored;
        int playedIndex; // wrapped over three levels
        int storedAfterWin;
        bool warned;
    };
    const Case cases[] = {
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max() % 3,
         std::numeric_limits<int>::max(), false},
        {std::string("seven"), 0, 1, true},
        {-4, 0, 1, true},
    };
    for (const Case& c : cases) {
        // A new process on a store that holds `stored`.
        runtime.DestroySceneObjects();
        // Destroyed explicitly first: a plain assignment would build the new services while the
        // old ones still existed.
        services.reset();
        (*settingsData)["level"] = c.stored;
        services = std::make_unique<EngineServices>(runtime, EngineOptions{.memorySettings = settingsData});
        // Each case expects its own number of warnings, so entries from the one before must go.
        log.Clear();
        LoadLevels(3);
        Frames(2);
        EXPECT_EQ(Gulfway::LevelsManager::GetCurrentLevelIndex(), c.playedIndex);
        EXPECT_EQ(log.Count("which is not a number of levels finished"), c.warned ? 1u : 0u);
        Tap();
        Frames(2);
        Events::LevelFinished.Call();
        EXPECT_EQ(PlayerPrefs::GetInt("level", -1), c.storedAfterWin);
    }
    // A balance at the limit saturates instead of wrapping negative.
    PlayerPrefs::SetInt("Coins", std::numeric_limits<int>::max() - 1);
    // The balance is one below the limit, so adding 5 has to stop at the limit.
    Gulfway::CoinManager::ChangeCoinsCount(5);
    EXPECT_EQ(Gulfway::CoinManager::GetCoinsCount(), std::numeric_limits<int>::max());
}

TEST_F(Spine, ResetAndStartKeysApplyInAnyPhaseResetFirst) {
    LoadLevels(1);
    Frames(2);
    services->input.QueueKeyTap(KeyCode::R);
    services->input.QueueKeyTap(KeyCode::S);
    // Clears the events of the scene load, so the list holds only what the two keys cause.
    order.clear();
    Frames(1);
    // With the start handled first, the reset would end the run it had just begun, and the check
    // that the game is running would fail.
    EXPECT_EQ(order, (std::vector<std::string>{"pre", "post", "start(flag set)"}));
    EXPECT_TRUE(GameManager::IsRunning());
}

TEST_F(Spine, ATotalScoreThatIsNotANumberIsReportedAsZeroWithAWarning) {
    LoadLevels(1);
    Frames(2);
    // The score is read back from the label's text, so words in it reach the number parsing at the
    // end of the run.
    UI::In()->txtTotalScore->SetText("lots");
    Tap();
    Frames(1);
    Player::GetInstance()->GameOver();
    // The finish event is already recorded when GameOver returns; no frame is needed in between.
    EXPECT_EQ(std::get<double>(*services->analyticsRecord.Events().back().Find("score")), 0.0);
    EXPECT_EQ(log.Count("\"lots\" is not a number", LogLevel::Warning), 1u);
}

TEST_F(Spine, AnEmptyLevelListIsLoggedAndLevelZeroIsPlayed) {
    LoadRunner({});
    Frames(2);
    Tap();
    Frames(1);
    // The fallback level has index 0 and is reported as "1", like a normal first level.
    EXPECT_EQ(AnalyticsLevels(), std::vector<std::string>{"1"});
    EXPECT_GE(log.Count("is empty; playing level 0 of a one-level fallback", LogLevel::Error), 1u);
}

// Coin sounds are held back while the counter is above zero. Cube sounds play regardless at a
// count of 1, and click sounds do not raise the counter although it is lowered for them later.
TEST_F(Spine, SoundLimitThinsBurstsAndUnlimitedSoundsCanDriveTheCounterNegative) {
    LoadLevels(1);
    SoundManager& sound = *SoundManager::instance;
    sound.coin = AudioSynth::Tone("coin", {});
    sound.click = AudioSynth::Tone("click", {});
    sound.obstacle = AudioSynth::Tone("obstacle", {});
    auto played = [&] { return services->audio.PlayedCount(); };
    Frames(1);
    // Later checks use differences, so sounds played before this point do not matter.
    const auto start = played();
    sound.PlayCoinSound();
    sound.PlayCoinSound(); // same frame: skipped
    EXPECT_EQ(played() - start, 1u);
    sound.PlayCubeSound(); // counter 1: a cube sound still plays
    EXPECT_EQ(played() - start, 2u);
    // Half a second is enough for the counted sounds to be taken off again, which brings the
    // counter back to 0.
    driver.RunSeconds(0.5f);
    EXPECT_EQ(sound.totalSounds, 0);
    for (int i = 0; i < 3; ++i)
        sound.OnClickSound();
    driver.RunSeconds(0.5f);
    // Three clicks add nothing and take off one each, so 0 becomes -3.
    EXPECT_EQ(sound.totalSounds, -3);
    const auto before = played();
    // Starting from -3, the four sounds find the counter at -3, -2, -1 and 0. None of these is
    // above zero, so all four play in the same frame, where the burst at the start got only one
    // through.
    for (int i = 0; i < 4; ++i)
        sound.PlayCoinSound();
    EXPECT_EQ(played() - before, 4u);
}
