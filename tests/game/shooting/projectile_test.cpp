// Projectiles against wall blocks: hit points and score, the sound rule, bursts by the
// block's height, the break that switches every projectile off, the start-up overlap, fast
// shots, and the life time.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/audio/SoundManager.h"
#include "game/common/Names.h"
#include "game/common/UI.h"
#include "game/flow/GameManager.h"
#include "game/shooting/Gun.h"
#include "game/shooting/GunController.h"
#include "game/shooting/Projectile.h"
#include "platform/render/ProceduralBox.h"
#include "platform/ui/Text.h"
#include "tests/game/level/RunnerTestKit.h"

using namespace engine;
using namespace runnertest;

// Fires projectiles at one wall block and checks what a hit costs, what a break sets off and how
// long a projectile lives. SetUp starts a run and spawns the block; a test then writes hit points
// into its label, places projectiles with Shoot, steps frames and reads back label, score, pools
// and sounds. A test that spawns another block must point wall at it again.
class Projectiles : public gametest::GameFixture {
protected:
    void SetUp() override {
        LoadRunner({runnertest::EmptyLevel(60)});
        Frames(15);
        Tap();
        Frames(1);
        // A wall in the middle lane at z = 150, far beyond the runner's fire zones.
        Loader().SpawnTileAt(Loader().wallStackColors[0], 50, 2, 2.0f);
        wall = Lent("WallStackHolders").back();
    }

    // The label's text is the block's remaining hit points, so writing it decides how many hits
    // the block takes.
    TextBase& HitPoints() {
        return *wall->GetTransform().GetChild(0).GetGameObject().GetComponentInChildren<TextBase>(true);
    }
    // Speed is set on the new instance, and the shared holder lets a test count the projectiles
    // left.
    GameObject& Shoot(Vector3 at, float speed = 55) {
        GameObject& shot = TheGun().projectile->Instantiate(at, Quaternion::Identity());
        shot.GetComponent<Projectile>()->speed = speed;
        shot.GetTransform().SetParent(&Named(names::Bullets).GetTransform(), true);
        return shot;
    }
    Gun& TheGun() { return *Controller().gunController->EquippedGun(); }
    std::size_t Plays(const char* clip) const {
        std::size_t n = 0;
        for (const auto& p : services->audio.Played())
            n += p.clip == clip;
        return n;
    }
    int Score() { return std::stoi(UI::In()->txtScore->GetText()); }

    GameObject* wall = nullptr;
};

// A hit takes 2 points and scores 1. From 3 the label goes to 1 and then -1, from 2 straight to 0:
// zero is enough to break the block.
TEST_F(Projectiles, HitPointsFallByTheDamageAndEachHitScores) {
    struct Case {
        const char* start;
        std::vector<std::string> after; // the text after each hit; broken after the last
    };
    for (const Case& c : {Case{"3", {"1", "-1"}}, Case{"2", {"0"}}}) {
        SCOPED_TRACE(std::string("a block showing ") + c.start);
        ObjectPool::Return(*wall);
        Loader().SpawnTileAt(Loader().wallStackColors[0], 50, 2, 2.0f);
        wall = Lent("WallStackHolders").back();
        HitPoints().SetText(c.start);
        const int score = Score();
        for (std::size_t hit = 0; hit < c.after.size(); ++hit) {
            ASSERT_TRUE(wall->ActiveSelf());
            Shoot({0, 1.5f, 140});
            Frames(20);
            EXPECT_EQ(HitPoints().GetText(), c.after[hit]);
            EXPECT_EQ(Score(), score + static_cast<int>(hit) + 1);
        }
        EXPECT_FALSE(wall->ActiveSelf()) << "broken and back in its pool";
        EXPECT_EQ(Named(names::Bullets).GetTransform().ChildCount(), 0u);
    }
}

// The break's bursts start at the projectile's height and rise in steps of 4 while the offset is
// below the block's height: 10 gives 0, 4 and 8, 5.5 gives 0 and 4, and 2 gives just 0.
TEST_F(Projectiles, ABreakBurstsAlongTheBlocksHeightInItsColour) {
    struct Case {
        float height;
        std::vector<float> burstHeights; // above the projectile
    };
    for (const Case& c : {Case{10, {0, 4, 8}}, Case{2, {0}}, Case{5.5f, {0, 4}}}) {
        SCOPED_TRACE("height " + std::to_string(c.height));
        ObjectPool::Return(*wall);
        Loader().SpawnTileAt(Loader().wallStackColors[3], 50, 2, 2.0f);
        wall = Lent("WallStackHolders").back();
        wall->GetComponent<ProceduralBox>()->height = c.height;
        HitPoints().SetText("1");
        const Color colour = wall->GetComponent<Renderer>()->SharedMaterial()->GetColor();
        // Bursts left from the last case would be counted as this one's.
        for (GameObject* p : Lent("CubeParticlesHolder"))
            ObjectPool::Return(*p);
        Shoot({0, 1.5f, 144});
        Frames(10);
        ASSERT_FALSE(wall->ActiveSelf());
        auto bursts = Lent("CubeParticlesHolder");
        ASSERT_EQ(bursts.size(), 1 + c.burstHeights.size()) << "the hit's spray and the break's column";
        std::vector<float> heights;
        for (GameObject* b : bursts) {
            const Vector3 p = b->GetTransform().Position();
            EXPECT_EQ(p.x, 0.0f);
            EXPECT_EQ(p.z, 150 - 0.25f);
            EXPECT_EQ(b->GetComponent<Renderer>()->SharedMaterial()->GetColor(), colour);
            heights.push_back(p.y - 1.5f);
        }
        std::vector<float> expected = c.burstHeights;
        expected.push_back(0); // the hit's own spray, at the projectile's height
        std::sort(expected.begin(), expected.end());
        std::sort(heights.begin(), heights.end());
        EXPECT_EQ(heights, expected);
    }
}

TEST_F(Projectiles, BreakingABlockSwitchesOffEveryProjectileInFlightAndStopsShooting) {
    HitPoints().SetText("2");
    RaiseTower(10);
    TheGun().fireMode = Gun::FireMode::Burst;
    // Without a shot used here, the burst count would be full at the end whether or not the
    // trigger was released.
    TheGun().OnTriggerHold(); // uses a burst shot
    Controller().startShooting = true;
    // A Ref turns false once its object is destroyed, which tells a projectile that is gone from
    // one merely switched off.
    std::vector<Ref<GameObject>> flying;
    for (float x : {-3.0f, 3.0f, 6.0f, 3.0f})
        flying.emplace_back(Shoot({x, 1.5f, 100}));
    Controller().startShooting = false;
    Frames(1);
    Controller().startShooting = true;
    Shoot({0, 1.5f, 146});
    Frames(5);
    ASSERT_FALSE(wall->ActiveSelf());
    for (auto& f : flying) {
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->ActiveSelf());
    }
    EXPECT_FALSE(Controller().startShooting);
    EXPECT_EQ(TheGun().ShotsRemainingInBurst(), TheGun().burstCount) << "the trigger was released";
    driver.RunSeconds(1.1f);
    for (auto& f : flying)
        EXPECT_FALSE(f) << "switched-off projectiles still go after their life time";
}

// At speed 0 no movement can bring about the hit, so the overlap has to be found where the
// projectile starts.
TEST_F(Projectiles, AProjectileBornInsideABlockHitsItBeforeMoving) {
    HitPoints().SetText("10");
    Shoot({0, 1.5f, 149}, 0);
    Frames(1);
    EXPECT_EQ(HitPoints().GetText(), "8");
    auto spray = Lent("CubeParticlesHolder");
    ASSERT_EQ(spray.size(), 1u);
    EXPECT_EQ(spray[0]->GetTransform().Position().y, 1.5f);
    Frames(2);
    EXPECT_EQ(HitPoints().GetText(), "8") << "one hit per projectile";
}

// Four hits take 8 of 20 points, so the block outlives them. All four do damage, but only three
// are heard.
TEST_F(Projectiles, FourHitsInOneFramePlayTheHitSoundThreeTimes) {
    HitPoints().SetText("20");
    ASSERT_EQ(SoundManager::instance->totalSounds, 0);
    const std::size_t before = Plays("black");
    for (int i = 0; i < 4; ++i)
        Shoot({0, 1.5f, 149}, 0);
    Frames(1);
    EXPECT_EQ(HitPoints().GetText(), "12");
    EXPECT_EQ(Plays("black") - before, 3u);
}

// One frame takes the shot from z = 110 to 160, with both ends clear of the block at 150, so the
// path between them has to be checked.
TEST_F(Projectiles, AFastProjectileDoesNotPassThroughABlock) {
    HitPoints().SetText("9");
    Shoot({0, 1.5f, 110}, 3000); // 50 units a frame; the block is 2.6 deep
    Frames(2);
    EXPECT_EQ(HitPoints().GetText(), "7");
}

// The life time is about a second: the miss is there after 59 frames and gone by 62. The countdown
// must not depend on the projectile being active.
TEST_F(Projectiles, AMissDestroysItselfAfterItsLifeTimeEvenIfSwitchedOffAtOnce) {
    Ref<GameObject> miss(Shoot({-3, 1.5f, 20}));
    Ref<GameObject> off(Shoot({3, 1.5f, 20}));
    off->SetActive(false); // switched off in the frame it was fired
    Frames(59);
    EXPECT_TRUE(miss);
    Frames(3);
    EXPECT_FALSE(miss);
    EXPECT_FALSE(off);
}
