// The collector: cubes raise the tower (one visible cube each) with paced sounds, coins are
// banked at once, and the finish area spends the tower until the water, a multiplier or the
// final finish decides the run and its pay-out.
#include <gtest/gtest.h>

#include "framework/Events.h"
#include "game/common/Names.h"
#include "game/common/UI.h"
#include "game/flow/CoinManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/Player.h"
#include "platform/render/Animator.h"
#include "platform/ui/Text.h"
#include "tests/game/level/RunnerTestKit.h"

using namespace engine;
using namespace runnertest;

namespace {

// Drives the collector's trigger handler by hand and checks what a run leaves behind: tower
// height, lent pool objects, sounds, coins, UI text and the win or lose flags. The fixture loads a
// level, taps to start it and subscribes a free function to LevelFinished, which reports back
// through file-level variables. Tests raise the tower, pass water or finish blocks to the handler
// one at a time, and step frames so that delayed effects can settle. Game state is static, so each
// expectation on coins is taken relative to a balance read beforehand.
std::string* gTotalWhenFinished = nullptr;
int gFinished = 0;
void OnFinished() {
    ++gFinished;
    if (gTotalWhenFinished) *gTotalWhenFinished = UI::In()->txtTotalScore->GetText();
}

} // namespace

class Collecting : public gametest::GameFixture {
protected:
    void SetUp() override {
        gFinished = 0;
        // The event outlives the fixture, so this subscription has to be matched by the removal in
        // TearDown; otherwise later tests would count each finish more than once.
        Torvane::Events::LevelFinished += OnFinished;
        // A column of water far ahead, then the finish.
        LoadRunner(
            {gametest::LevelFromRows({"..........WF", "..........W.", "..........W.", "..........W."})});
        // The level gets three frames to set itself up before the tap starts the run, and one more
        // frame for the tap to be handled.
        Frames(3);
        Tap();
        Frames(1);
    }
    void TearDown() override {
        Torvane::Events::LevelFinished -= OnFinished;
        // The pointer refers to a local string of the test that set it, so it must not survive
        // that test.
        gTotalWhenFinished = nullptr;
    }

    /// The tower with `cubes` cubes showing (the road-down volume switches them on a step).
    void ShowCubes(int cubes) {
        // Counting from the present number lets the helper be called with cubes already showing. A
        // failed ASSERT here leaves only this helper, not the calling test.
        const int before = CubeEnabler::VisibleTowerCubes();
        RaiseTower(cubes);
        Frames(2);
        ASSERT_EQ(CubeEnabler::VisibleTowerCubes(), before + cubes);
    }

    // Returns the slot that remains after passing over `skip` active ones in the second lane of
    // the section. The slot is the second child of each lane entry.
    GameObject& OpenSlot(int section, std::size_t skip = 0) {
        Transform& lanes =
            *Named(("FinishMultiplier" + std::to_string(section)).c_str()).GetTransform().Find("Lanes");
        Transform& lane = lanes.GetChild(1);
        for (std::size_t s = 0; s < lane.ChildCount(); ++s) {
            GameObject& slot = lane.GetChild(s).GetChild(1).GetGameObject();
            // The short circuit matters: `skip` goes down only for active slots, so inactive ones
            // are passed over without being counted.
            if (slot.ActiveSelf() && skip-- == 0) return slot;
        }
        ADD_FAILURE() << "no open slot in section " << section;
        // A reference must be returned even on failure, so the first lane entry stands in once the
        // failure has been recorded.
        return lane.GetChild(0).GetGameObject();
    }
    // Calls the handler directly, so the block need not be near the runner and no physics step is
    // involved.
    void Enter(GameObject& block) { Collector().OnTriggerEnter(ColliderOf(block)); }
    Animator& StickMan() { return *Named(names::StickMan).GetComponent<Animator>(); }
    std::size_t Plays(const char* clip) const {
        std::size_t n = 0;
        for (const auto& p : services->audio.Played())
            n += p.clip == clip;
        return n;
    }
};

TEST_F(Collecting, TenCubesInOneFrameRaiseTheTowerAtOnceAndTheirSoundsComeEverySecondFrame) {
    const Vector3 at = Named("Collector").GetTransform().Position();
    // All ten are lent at the collector's own position before any frame runs, so they are
    // collected together.
    for (int i = 0; i < 10; ++i)
        ObjectPool::Get("Cubes", at);
    std::vector<float> heights;
    std::vector<int> pending;
    std::vector<std::uint64_t> frames;
    for (int f = 0; f < 30; ++f) {
        Frames(1);
        heights.push_back(TowerY());
        pending.push_back(Collector().PendingSounds());
        frames.push_back(Time::FrameCount());
    }
    // One frame takes the tower from the start to ten cubes up.
    std::size_t jump = 0;
    // Finds the first sample in which the tower has moved. The size check stops the search if it
    // never does, and the assertion after it guards the indexing.
    while (jump < heights.size() && heights[jump] == kTowerStart)
        ++jump;
    ASSERT_LT(jump, heights.size());
    // Each cube is worth 0.25 of height, so ten give 2.5. Any lower value here would mean that the
    // rise was spread over several frames.
    EXPECT_EQ(heights[jump], kTowerStart + 2.5f);
    EXPECT_EQ(heights.back(), kTowerStart + 2.5f);
    EXPECT_EQ(LentCount("CubesHolder"), 0u) << "every cube went back to its pool";
    EXPECT_EQ(LentCount("FloatingPlusOneHolder"), 10u);
    // The pending requests fall by one on every second frame.
    EXPECT_EQ(pending[jump], 10);
    std::vector<std::size_t> drops;
    // Records the index of each fall. Ten falls two frames apart span 18 frames, which fits in the
    // 30 sampled ones.
    for (std::size_t f = jump + 1; f < pending.size(); ++f) {
        EXPECT_LE(pending[f - 1] - pending[f], 1);
        if (pending[f] < pending[f - 1]) drops.push_back(f);
    }
    ASSERT_EQ(drops.size(), 10u);
    for (std::size_t i = 1; i < drops.size(); ++i)
        EXPECT_EQ(drops[i] - drops[i - 1], 2u);
    // The sound manager hears one request per drop and may thin them out.
    const std::size_t played = Plays("obstacle");
    EXPECT_GE(played, 3u);
    EXPECT_LE(played, 10u);
    EXPECT_EQ(CubeEnabler::VisibleTowerCubes(), 10);
}

TEST_F(Collecting, ACoinIsBankedAtOnceAndKeptWhenTheRunIsLost) {
    const int before = Gulfway::CoinManager::GetCoinsCount();
    const Vector3 at = Named("Collector").GetTransform().Position();
    ObjectPool::Get("Coins", at);
    float largest = 0;
    for (int f = 0; f < 20; ++f) {
        Frames(1);
        // The pulse is over by the end of the loop, so its peak has to be caught while the frames
        // run.
        largest = std::max(largest, UI::In()->txtCoinAmount->GetTransform().LocalScale().x);
    }
    EXPECT_EQ(Gulfway::CoinManager::GetCoinsCount(), before + 1);
    EXPECT_EQ(UI::In()->txtCoinAmount->GetText(), std::to_string(before + 1));
    EXPECT_NEAR(largest, 1.65f, 0.05f) << "the counter pulses";
    EXPECT_EQ(LentCount("CoinsHolder"), 0u);
    auto effects = Lent("CoinEffectsHolder");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->GetTransform().Position(), at);
    EXPECT_EQ(Plays("coin"), 1u);
    Player::GetInstance()->GameOver();
    Frames(20);
    EXPECT_TRUE(GameManager::isGameFailed);
    EXPECT_EQ(Gulfway::CoinManager::GetCoinsCount(), before + 1);
    EXPECT_EQ(UI::In()->txtCoinAmount->GetTransform().LocalScale(), Vector3::One());
}

TEST_F(Collecting, TheFinishPaysTheScoreTimesTheMultiplierBeforeRaisingLevelFinished) {
    ShowCubes(1);
    // The banked coins and the counter text are set to the same 12, and the stale total of 7 must
    // be replaced, not added to.
    Gulfway::CoinManager::ChangeCoinsCount(12);
    const int balance = Gulfway::CoinManager::GetCoinsCount();
    UI& ui = *UI::In();
    ui.txtCoinAmount->SetText("12");
    ui.txtScore->SetText("30");
    ui.txtTotalScore->SetText("7");
    std::string totalWhenFinished;
    gTotalWhenFinished = &totalWhenFinished;
    Enter(OpenSlot(4));
    EXPECT_EQ(gFinished, 1);
    // 30 points times 4 is 120, and the 12 coins make 132. The string was copied inside the event,
    // so a total written only afterwards would show up here as 7.
    EXPECT_EQ(totalWhenFinished, "132") << "what answers LevelFinished reads this run's total";
    EXPECT_TRUE(GameManager::isGameSucceed);
    EXPECT_EQ(Collector().WhichMultiplier(), 4);
    EXPECT_EQ(ui.successMultiplierText->GetText(), "4X");
    EXPECT_EQ(ui.txtTotalScore->GetText(), "132");
    // Only the 120 is new, because the 12 coins were already part of the balance.
    EXPECT_EQ(Gulfway::CoinManager::GetCoinsCount(), balance + 120);
    EXPECT_FALSE(StickMan().GetBool("isRunning"));
    EXPECT_TRUE(StickMan().GetBool("isWon"));
    Transform& section = Named("FinishMultiplier4").GetTransform();
    // An inactive confetti object subtracts 100, so one that failed to switch on cannot go
    // unnoticed beside the active ones.
    int confetti = 0;
    for (std::size_t i = 0; i < section.ChildCount(); ++i)
        if (GameObject& c = section.GetChild(i).GetGameObject(); c.Name() == "Confetti")
            confetti += c.ActiveSelf() ? 1 : -100;
    EXPECT_EQ(confetti, 2);
    // The block was filled by the last cube, which dropped into it.
    EXPECT_EQ(TowerY(), kTowerStart);
    // OpenSlot looks at whether the slot is active, not at its renderer, so it finds the same
    // block again after it was filled.
    EXPECT_TRUE(RendererOn(OpenSlot(4)));

    // Whatever the runner touches after the win, the run pays out once.
    Enter(OpenSlot(5));
    Enter(Named("FinishMultiplier10").GetTransform().Find("10th")->GetGameObject());
    EXPECT_EQ(gFinished, 1);
    EXPECT_EQ(Gulfway::CoinManager::GetCoinsCount(), balance + 120);
}

TEST_F(Collecting, WaterTakesTheLastCubeAndTheNextWaterLosesTheRun) {
    ShowCubes(1);
    auto water = Lent("WaterBlocksHolder");
    ASSERT_EQ(water.size(), 4u);
    GameObject& first = *water[0];
    const float y = first.GetTransform().Position().y;
    Enter(first);
    EXPECT_EQ(TowerY(), kTowerStart);
    EXPECT_TRUE(RendererOn(first));
    // The block jumps up by one unit at once and is back at its old height 20 frames later.
    EXPECT_NEAR(first.GetTransform().Position().y, y + 1, 1e-5f);
    EXPECT_FALSE(GameManager::isGameFailed || GameManager::isGameSucceed) << "water never finishes a level";
    Frames(20);
    EXPECT_NEAR(first.GetTransform().Position().y, y, 1e-5f);
    EXPECT_EQ(CubeEnabler::VisibleTowerCubes(), 0);

    const float towerY = Stacks().Position().y;
    Enter(*water[1]);
    EXPECT_TRUE(GameManager::isGameFailed);
    EXPECT_EQ(Player::GetInstance()->Cause(), BreakCause::Water) << "the fail screen says so";
    EXPECT_TRUE(StickMan().GetBool("isLost"));
    EXPECT_FALSE(StickMan().GetBool("isRunning"));
    // With no cube left there is nothing to fill the block with, so it stays invisible.
    EXPECT_FALSE(RendererOn(*water[1]));
    driver.RunSeconds(2.5f); // 0.75 s of game time, slowed by the failure's slow motion
    EXPECT_NEAR(Stacks().Position().y, towerY - 5, 1e-3f);
    EXPECT_EQ(gFinished, 0);
}

TEST_F(Collecting, AMultiplierReachedWithNoCubeWinsAtTheLastStoredMultiplier) {
    Enter(OpenSlot(7));
    EXPECT_EQ(gFinished, 1);
    // Section 7 does not count: without a cube to spend, the pay-out uses the stored multiplier,
    // which is still 1.
    EXPECT_EQ(UI::In()->successMultiplierText->GetText(), "1X") << "none stored yet";
    EXPECT_EQ(TowerY(), kTowerStart);
    EXPECT_FALSE(RendererOn(OpenSlot(7))) << "nothing was consumed";
}

TEST_F(Collecting, TheFinalFinishPaysTenTimesWhateverTheTowerAndKeepsItsCubes) {
    ShowCubes(5);
    UI::In()->txtScore->SetText("3");
    UI::In()->txtCoinAmount->SetText("0");
    Enter(Named("FinishMultiplier10").GetTransform().Find("10th")->GetGameObject());
    EXPECT_EQ(Collector().WhichMultiplier(), 10);
    EXPECT_EQ(UI::In()->successMultiplierText->GetText(), "10X");
    EXPECT_EQ(UI::In()->txtTotalScore->GetText(), "30");
    // Five cubes at 0.25 each are 1.25, so the tower is untouched, unlike at a multiplier block,
    // which takes one.
    EXPECT_EQ(TowerY(), kTowerStart + 1.25f);
}

TEST_F(Collecting, ThreeCubesPassTwoBlocksAndTheThirdWinsAtItsOwnMultiplier) {
    ShowCubes(3);
    Enter(OpenSlot(2));
    Frames(2);
    EXPECT_FALSE(GameManager::isGameSucceed);
    // The multiplier is stored at each block that takes a cube, even though the run goes on.
    EXPECT_EQ(Collector().WhichMultiplier(), 2);
    Enter(OpenSlot(3));
    Frames(2);
    EXPECT_FALSE(GameManager::isGameSucceed);
    Enter(OpenSlot(5));
    EXPECT_TRUE(GameManager::isGameSucceed);
    EXPECT_EQ(UI::In()->successMultiplierText->GetText(), "5X");

    // The multiplier stays for the next run: a section reached with no cube pays it again.
    Frames(2);
    // The first tap leaves the finished run and the second starts the next one, with the same
    // three-frame wait as in SetUp.
    Tap();
    Frames(3);
    Tap();
    Frames(1);
    ASSERT_TRUE(GameManager::IsRunning());
    Enter(OpenSlot(8));
    EXPECT_EQ(UI::In()->successMultiplierText->GetText(), "5X");
}
