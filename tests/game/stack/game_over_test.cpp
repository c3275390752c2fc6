// The obstacle volume: stripping hits by the tower's height with their cool-down, the wall
// that ends the run (also after a loss), and what it ignores.
#include <gtest/gtest.h>

#include "game/common/Names.h"
#include "game/flow/GameManager.h"
#include "game/flow/Player.h"
#include "game/stack/GameOverManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/ui/Text.h"
#include "tests/game/level/RunnerTestKit.h"

using namespace engine;
using namespace runnertest;

// Feeds colliders on chosen layers straight into the obstacle handler and checks how the tower,
// the run state, the log and the lent effects respond. Each test starts in a running, empty level,
// so nothing but the handler call touches the tower. The handler's `hitEnemy` flag ties the calls
// together: it must be true for a stripping hit to count, the hit clears it, and a timer in game
// time sets it again. Tests therefore either step past that time or set the flag themselves.
class Obstacles : public gametest::GameFixture {
protected:
    void SetUp() override {
        LoadRunner({runnertest::EmptyLevel()});
        Frames(3);
        Tap();
        Frames(1);
    }
    GameOverManager& Manager() { return *Named(names::GameOver).GetComponent<GameOverManager>(); }
    // The distance keeps the physics from raising a trigger of its own, so the handler runs only
    // when a test calls it.
    Collider& Thing(int layer) {
        GameObject& go = GameObject::Create("Thing" + std::to_string(layer));
        go.SetLayer(layer);
        go.GetTransform().SetPosition({0, 0, 200}); // far from the runner
        return go.AddComponent<BoxCollider>();
    }
    std::string LastMinusText() {
        auto lent = Lent("FloatingMinusHolder");
        // Takes the last entry as the newest text. With none lent it gives an empty string, which
        // fails the comparison instead of reading from an empty list.
        return lent.empty() ? "" : lent.back()->GetComponentInChildren<TextBase>(true)->GetText();
    }
    Animator& StickMan() { return *Named(names::StickMan).GetComponent<Animator>(); }
};

TEST_F(Obstacles, AStrippingHitTakesUpToThreeCubesByTheTowersHeight) {
    struct Case {
        int cubes;
        float after; // cubes' worth of tower left
        const char* text;
    };
    // At 0.25 per cube, five cubes drop to two, or 0.5 above the start. With fewer than three, the
    // hit takes what there is and the text shows that smaller number.
    for (const Case& c : {Case{5, 2, "-3"}, Case{3, 0, "-3"}, Case{2, 0, "-2"}, Case{1, 0, "-1"}}) {
        SCOPED_TRACE(std::to_string(c.cubes) + " cubes");
        // Puts the tower back to its starting height, since the first case leaves two cubes' worth
        // behind.
        Stacks().SetLocalPosition({0, kTowerStart, 0.25f});
        RaiseTower(c.cubes);
        // Skips the cool-down left by the previous case, as no frames run between the cases.
        Manager().hitEnemy = true;
        Manager().OnTriggerEnter(Thing(20));
        EXPECT_EQ(TowerY(), kTowerStart + 0.25f * c.after);
        EXPECT_EQ(LastMinusText(), c.text);
        EXPECT_FALSE(Manager().hitEnemy);
        EXPECT_FALSE(GameManager::isGameFailed);
    }
    // The floating text rises to "PositiveUpPoint" and fades before going back to its pool.
    driver.RunSeconds(0.8f);
    EXPECT_EQ(LentCount("FloatingMinusHolder"), 0u);
}

TEST_F(Obstacles, TwoCubesLeaveNoneAndTheNextHitEndsTheRunAfterTheCoolDown) {
    RaiseTower(2);
    Manager().OnTriggerEnter(Thing(20));
    EXPECT_EQ(TowerY(), kTowerStart);
    EXPECT_EQ(LastMinusText(), "-2");
    EXPECT_TRUE(GameManager::IsRunning());
    Collider& again = Thing(20);
    Manager().OnTriggerEnter(again); // within 0.25 s: ignored
    EXPECT_TRUE(GameManager::IsRunning());
    // At 60 frames a second the 0.25 s last 15 frames: 14 are just short of it and 16 are past it.
    Frames(14);
    Manager().OnTriggerEnter(again);
    EXPECT_TRUE(GameManager::IsRunning()) << "still cooling down after 14 frames";
    Frames(2);
    // The two ignored hits did not restart the timer; had the one at frame 14 done so, the flag
    // would still be false here.
    EXPECT_TRUE(Manager().hitEnemy);
    Manager().OnTriggerEnter(again);
    EXPECT_TRUE(GameManager::isGameFailed);
    EXPECT_EQ(Player::GetInstance()->Cause(), BreakCause::Obstacle);
    EXPECT_TRUE(StickMan().GetBool("isLost"));
    EXPECT_FALSE(StickMan().GetBool("isRunning"));
    EXPECT_EQ(TowerY(), kTowerStart);
    // Even the losing hit starts the timer (in game time, slowed by the failure's slow motion).
    EXPECT_FALSE(Manager().hitEnemy);
    // The same cool-down takes more than its usual 15 frames because game time now runs slower.
    EXPECT_GT(driver.RunUntil([&] { return Manager().hitEnemy; }, 120), 15);
    EXPECT_TRUE(Manager().hitEnemy);
}

TEST_F(Obstacles, TheHitSpraysItsOwnTintAndPlaysTheHitSound) {
    RaiseTower(4);
    Manager().OnTriggerEnter(Thing(20));
    auto bursts = Lent("CubeParticlesHolder");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->GetTransform().Position(), Named(names::GameOver).GetTransform().Position());
    const MaterialPtr& tint = bursts[0]->GetComponent<ParticleSystemRenderer>()->SharedMaterial();
    EXPECT_EQ(tint->GetColor(), Color::FromColor32({232, 255, 179, 255}));
    EXPECT_EQ(services->audio.Played().back().clip, "playerHit");
    // Gets past the cool-down while the first burst is still lent, so that both can be compared.
    Frames(16);
    Manager().OnTriggerEnter(Thing(20));
    bursts = Lent("CubeParticlesHolder");
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_NE(bursts[1]->GetComponent<ParticleSystemRenderer>()->SharedMaterial(), tint)
        << "each burst tints its own";
}

// The wall ends the run although six cubes are standing; height gives no protection here.
TEST_F(Obstacles, AWallEndsTheRunWithABounceAndStillPushesAfterALoss) {
    RaiseTower(6);
    const float z = Stacks().Position().z;
    Manager().OnTriggerEnter(Thing(25));
    EXPECT_EQ(log.Count("GAME OVER"), 1u);
    EXPECT_TRUE(GameManager::isGameFailed);
    EXPECT_EQ(Player::GetInstance()->Cause(), BreakCause::Wall);
    EXPECT_TRUE(StickMan().GetBool("isLost"));
    driver.RunSeconds(2.5f); // 0.25 s of game time in the failure's slow motion
    EXPECT_NEAR(Stacks().Position().z, z - 1, 1e-4f);
    // After the loss stripping obstacles do nothing; a wall logs, pushes and slumps again.
    const float y = TowerY();
    Manager().OnTriggerEnter(Thing(20));
    EXPECT_EQ(TowerY(), y);
    // Cleared by hand so that the later check proves the second wall sets it again, rather than
    // seeing the value left by the first.
    StickMan().SetBool("isLost", false);
    Manager().OnTriggerEnter(Thing(25));
    EXPECT_EQ(log.Count("GAME OVER"), 2u);
    EXPECT_TRUE(StickMan().GetBool("isLost"));
    driver.RunSeconds(1.0f);
    // The second push adds to the first, giving two units in all.
    EXPECT_NEAR(Stacks().Position().z, z - 2, 1e-4f);
}

TEST_F(Obstacles, TheFinishLineIsOnlyLoggedAndOtherLayersAreIgnored) {
    RaiseTower(3);
    for (int layer : {23, 31, 15, 21, 27, 0})
        Manager().OnTriggerEnter(Thing(layer));
    EXPECT_EQ(log.Count("FINISH................"), 1u);
    // Three cubes at 0.25 each: none of the six layers took anything.
    EXPECT_EQ(TowerY(), kTowerStart + 0.75f);
    EXPECT_TRUE(GameManager::IsRunning());
    EXPECT_EQ(LentCount("CubeParticlesHolder"), 0u);
}

TEST_F(Obstacles, BeforeTheFirstTapNothingHasAnEffect) {
    // SetUp has already tapped, so the scene is torn down and loaded again without a tap. The
    // started flag is static and would survive the reload, so it is reset by hand.
    runtime.DestroySceneObjects();
    GameManager::isGameStarted = false;
    LoadRunner({runnertest::EmptyLevel()});
    Frames(3);
    RaiseTower(2);
    for (int layer : {20, 23, 25})
        Manager().OnTriggerEnter(Thing(layer));
    EXPECT_EQ(TowerY(), kTowerStart + 0.5f);
    EXPECT_EQ(log.Count("GAME OVER"), 0u);
    EXPECT_EQ(log.Count("FINISH"), 0u);
    EXPECT_FALSE(GameManager::isGameFailed);
}
