// The gun: its gates (run state, reload, the tower as ammunition, fire modes), the magazine
// and its 0.2 s reload, where projectiles appear, and the fire zones that hold the trigger.
#include <gtest/gtest.h>

#include "game/common/Names.h"
#include "game/flow/GameManager.h"
#include "game/shooting/Gun.h"
#include "game/shooting/GunController.h"
#include "game/shooting/Projectile.h"
#include "platform/render/TrailRenderer.h"
#include "tests/game/level/RunnerTestKit.h"

using namespace engine;
using namespace runnertest;

class Shooting : public gametest::GameFixture {
protected:
    void SetUp() override {
        LoadRunner({runnertest::EmptyLevel(60)});
        Frames(15); // the level load's reload takes 0.2 s
    }
    // The flag is static, so a test that stops while it is set would otherwise pass a lost run on
    // to the next one.
    void TearDown() override { GameManager::isGameFailed = false; }

    GunController& Guns() { return *Controller().gunController; }
    Gun& TheGun() { return *Guns().EquippedGun(); }
    std::size_t InFlight() { return Named(names::Bullets).GetTransform().ChildCount(); }
    // A failed assertion leaves only this helper, not the test that called it.
    void StartRun() {
        Tap();
        Frames(1);
        ASSERT_TRUE(GameManager::IsRunning());
    }
};

TEST_F(Shooting, TheTriggerFiresNothingBeforeTheRunAfterALossWhileReloadingOrWithoutCubes) {
    Gun& gun = TheGun();
    RaiseTower(5);
    gun.OnTriggerHold();
    EXPECT_EQ(InFlight(), 0u) << "not started";
    StartRun();
    // Puts the tower back at its starting height, which is how the gun sees that there is no cube
    // left to spend.
    Stacks().SetLocalPosition({0, kTowerStart, 0.25f});
    gun.OnTriggerHold();
    EXPECT_EQ(InFlight(), 0u) << "no collected cube";
    RaiseTower(1);
    gun.OnTriggerHold();
    EXPECT_EQ(InFlight(), 1u) << "one cube, one shot";
    EXPECT_EQ(TowerY(), kTowerStart) << "the shot cost the cube";
    RaiseTower(3);
    Frames(1);
    // Takes effect only because the earlier shot left the magazine short; a full one ignores the
    // call.
    gun.Reload();
    ASSERT_TRUE(gun.IsReloading());
    gun.OnTriggerHold();
    EXPECT_EQ(InFlight(), 1u) << "reloading";
    // 14 frames are 0.23 s, so the 0.2 s reload is over and the lost run is the only thing left to
    // stop the next hold.
    Frames(14);
    GameManager::isGameFailed = true;
    gun.OnTriggerHold();
    EXPECT_EQ(InFlight(), 1u) << "the run is lost";
    GameManager::isGameFailed = false;
    // The same hold fires once the flag is cleared, proving that nothing else had been blocking
    // it.
    gun.OnTriggerHold();
    EXPECT_EQ(InFlight(), 2u);
}

TEST_F(Shooting, AProjectileLeavesBelowAndAheadOfTheMuzzleAtTheMuzzleVelocity) {
    StartRun();
    RaiseTower(2);
    Gun& gun = TheGun();
    const Transform& muzzle = *gun.projectileSpawn.front();
    const Vector3 at = muzzle.Position();
    gun.OnTriggerHold();
    ASSERT_EQ(InFlight(), 1u);
    GameObject& shot = Named(names::Bullets).GetTransform().GetChild(0).GetGameObject();
    EXPECT_EQ(shot.GetComponent<Projectile>()->speed, gun.muzzleVelocity);
    EXPECT_NEAR(Vector3::Distance(shot.GetTransform().Position(), at + Vector3(0, -1.5f, 2)), 0, 1e-4f);
    const float z = shot.GetTransform().Position().z;
    // The travel is compared with a tolerance of one frame's distance, as the shot may or may not
    // move in its first frame.
    Frames(10);
    EXPECT_NEAR(shot.GetTransform().Position().z - z, gun.muzzleVelocity * 10 * Time::DeltaTime(),
                gun.muzzleVelocity * Time::DeltaTime() + 1e-3f);
}

TEST_F(Shooting, AFiveShotMagazineEmptiesOnFiveFramesThenReloadsFor02Seconds) {
    StartRun();
    RaiseTower(40);
    Guns().EquipGun(0); // a fresh gun, set up before its first frame fills the magazine
    Gun& fresh = TheGun();
    fresh.projectilesPerMag = 5;
    fresh.msBetweenShots = 10;
    Frames(1);
    ASSERT_EQ(fresh.ProjectilesRemainingInMag(), 5);
    Controller().StartShooting(true);
    std::vector<std::size_t> shots;
    std::vector<bool> reloading;
    // Room for five shots, a reload of 12 to 14 frames, and the first shot after it.
    for (int f = 0; f < 24; ++f) {
        Frames(1);
        shots.push_back(InFlight());
        reloading.push_back(fresh.IsReloading());
    }
    for (int f = 0; f < 5; ++f)
        EXPECT_EQ(shots[static_cast<std::size_t>(f)], static_cast<std::size_t>(f + 1));
    EXPECT_TRUE(reloading[4]) << "the reload starts after all updates of the fifth shot's frame";
    EXPECT_FALSE(reloading[3]);
    // Index 4 is the frame of the fifth shot. The loop walks over the frames where the count stays
    // at 5 and stops at the sixth shot, so resumed - 4 is the wait in frames: 0.2 s x 60 = 12,
    // with up to two more allowed.
    std::size_t resumed = 5;
    while (resumed < shots.size() && shots[resumed] == 5)
        ++resumed;
    ASSERT_LT(resumed, shots.size());
    EXPECT_GE(resumed - 4, 12u); // 0.2 s at 60 frames a second
    EXPECT_LE(resumed - 4, 14u);
    EXPECT_EQ(shots[resumed], 6u);
}

TEST_F(Shooting, ShotsShareOneTrailTintedTheirColourMadeAgainWhenTheTrailsMaterialChanges) {
    StartRun();
    RaiseTower(40);
    TheGun().msBetweenShots = 10;
    Controller().StartShooting(true);
    struct Shot {
        Ref<TrailRenderer> trail;
        MaterialPtr fired; // the trail's material as the shot left the gun
        Color colour;
    };
    // Fires one shot and takes the newest child as that shot. The trail's material is read at
    // once, before the projectile has started and swapped in the tinted copy, so callers step one
    // more frame before looking at the tint.
    auto fire = [&] {
        const std::size_t before = InFlight();
        Frames(1);
        EXPECT_EQ(InFlight(), before + 1);
        Transform& bullets = Named(names::Bullets).GetTransform();
        GameObject& shot = bullets.GetChild(bullets.ChildCount() - 1).GetGameObject();
        auto* trail = shot.GetComponentInChildren<TrailRenderer>(true);
        return Shot{trail, trail ? trail->SharedMaterial() : nullptr,
                    shot.GetComponent<Projectile>()->trailColour};
    };
    const Shot first = fire();
    const Shot second = fire();
    Frames(1); // both have started
    ASSERT_TRUE(first.trail && second.trail && first.fired);
    const MaterialPtr tinted = first.trail->SharedMaterial();
    EXPECT_EQ(second.trail->SharedMaterial(), tinted) << "one tinted copy for the gun's shots";
    EXPECT_NE(tinted, first.fired) << "the trail's own material stays untinted";
    EXPECT_EQ(tinted->GetColor("_TintColor"), first.colour);
    EXPECT_NE(first.fired->GetColor("_TintColor"), first.colour);

    // The change is made on the untinted material that the copy came from. The next shot must
    // notice it and get a new copy carrying both the new glow and its own colour.
    first.fired->SetFloat("_Glow", 2.0f); // the look changes mid-run
    const Shot third = fire();
    Frames(1);
    ASSERT_TRUE(third.trail);
    EXPECT_NE(third.trail->SharedMaterial(), tinted);
    EXPECT_EQ(third.trail->SharedMaterial()->GetFloat("_Glow"), 2.0f);
    EXPECT_EQ(third.trail->SharedMaterial()->GetColor("_TintColor"), third.colour);
}

TEST_F(Shooting, ASecondReloadRightAfterTheFirstDoesNothing) {
    StartRun();
    RaiseTower(3);
    Gun& gun = TheGun();
    // One shot spent, so that the first reload has something to fill.
    gun.OnTriggerHold();
    gun.Reload();
    gun.Reload();
    EXPECT_TRUE(gun.IsReloading());
    // 13 frames are about 0.22 s: enough for one reload, while two in a row would need 24 frames.
    Frames(13);
    EXPECT_FALSE(gun.IsReloading()) << "one 0.2 s reload, not two";
    EXPECT_EQ(gun.ProjectilesRemainingInMag(), gun.projectilesPerMag);
    gun.Reload(); // full: ignored
    EXPECT_FALSE(gun.IsReloading());
}

TEST_F(Shooting, BurstModeFiresBurstCountShotsPerHoldAndSingleModeSkipsTheFirstHold) {
    StartRun();
    RaiseTower(40);
    Gun& gun = TheGun();
    gun.fireMode = Gun::FireMode::Burst;
    gun.burstCount = 3;
    gun.msBetweenShots = 10;
    gun.OnTriggerRelease(); // refills the burst
    auto hold = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            gun.OnTriggerHold();
            Frames(1);
        }
    };
    // Eight holds are more than the burst of three, so the count shows that the burst stops the
    // gun and not the lack of holds.
    hold(8);
    EXPECT_EQ(InFlight(), 3u);
    gun.OnTriggerRelease();
    hold(8);
    EXPECT_EQ(InFlight(), 6u);
    gun.burstCount = 0;
    gun.OnTriggerRelease();
    hold(4);
    EXPECT_EQ(InFlight(), 6u) << "a burst of nothing";

    // A new gun is needed here because only its very first hold is skipped.
    Guns().EquipGun(0);
    Frames(1);
    Gun& single = TheGun();
    ASSERT_NE(&single, &gun);
    single.fireMode = Gun::FireMode::Single;
    single.msBetweenShots = 10;
    // Shots of the previous gun are still counted, so the checks work from this number.
    const std::size_t before = InFlight();
    single.OnTriggerHold();
    EXPECT_EQ(InFlight(), before) << "the first hold of a new gun fires nothing";
    Frames(1);
    single.OnTriggerHold();
    EXPECT_EQ(InFlight(), before + 1);
    Frames(1);
    single.OnTriggerHold();
    EXPECT_EQ(InFlight(), before + 2) << "every later hold fires, at the gun's pace";
}

TEST_F(Shooting, EquippingAGunReplacesTheOneHeldAtTheWeaponHold) {
    Gun& first = TheGun();
    // A Ref turns false once its object is destroyed, which is seen only after the next frame.
    Ref<GameObject> old(first.GetGameObject());
    Guns().EquipGun(0);
    Gun& second = TheGun();
    EXPECT_NE(&second, &first);
    EXPECT_EQ(second.GetTransform().Parent(), Guns().weaponHold.Get());
    EXPECT_EQ(second.GetTransform().Position(), Guns().weaponHold->Position());
    EXPECT_EQ(Guns().GunHeight(), Guns().weaponHold->Position().y);
    Frames(1);
    EXPECT_FALSE(old);
    // An index without a gun is reported once and leaves the held gun in place.
    Guns().EquipGun(7);
    EXPECT_EQ(log.Count("has no gun 7", LogLevel::Error), 1u);
    EXPECT_EQ(&TheGun(), &second);
}

TEST_F(Shooting, AFireZoneHoldsTheTriggerWhileTheRunnerIsInItsLane) {
    Loader().SpawnTileAt(Loader().wallStackColors[0], 20, 2, 2.0f); // a wall in the middle lane at z = 60
    StartRun();
    RaiseTower(20);
    // 15 units short of the wall: already inside its fire zone, and not yet at the cubes.
    PlayerT().SetPosition({0, 0.5f, 45});
    Frames(3);
    EXPECT_TRUE(Controller().startShooting);
    EXPECT_GT(InFlight(), 0u);
    // Leaves the lane by shifting the hole object sideways; the player keeps its own position.
    Named(names::Hole).GetTransform().SetLocalPosition({3, 0, 0});
    // Releasing the trigger refills the burst, so a full burst serves as the trace that the
    // release happened.
    TheGun().fireMode = Gun::FireMode::Burst;
    Frames(3);
    EXPECT_FALSE(Controller().startShooting);
    EXPECT_EQ(TheGun().ShotsRemainingInBurst(), TheGun().burstCount) << "leaving released the trigger";
}
