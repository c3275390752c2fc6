// Pickups and zones on a live character: the ability switches, overlapping sprints, an
// inversion taken during one, the speed zone left while carrying, the jumping platform's
// "In" every step, the teleport, the kill zone and checkpoints, the bouncer's knock-back, the
// pendulum's phase and the item spawner's countdown.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "kit/controls/CheckPoint.h"
#include "kit/zones/AbilitySwitches.h"
#include "kit/zones/Bounce.h"
#include "kit/zones/ChangeSpeedZone.h"
#include "kit/zones/JumpingPlatform.h"
#include "kit/zones/KillZone.h"
#include "kit/zones/ObjectMovementType.h"
#include "kit/zones/Pendulum.h"
#include "kit/zones/Pickups.h"
#include "kit/zones/SpawnItem.h"
#include "kit/zones/Teleport.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "tests/kit/KitFixture.h"

using namespace engine;
using namespace Gulfway;
using kittest::Character;

namespace {

// Each test puts a zone on a live character, or in its path, steps the driver and reads what the
// zone left in the character's components. `Zone<T>` returns the component before any frame has
// run, so fields set right after it are in place when the overlap is first handled. Tests that
// must hold the character in place start from `Standing()`; those that need it to run into
// something call `MakeCharacter()` with the run flag the fixture has already set. Anything a zone
// may destroy is watched through a `Ref`, which tests false once its object is gone.
class Zones : public kittest::KitFixture {
protected:
    /// The character standing still on the floor (outside a run, so it does not drive).
    Character Standing() {
        // The fixture's constructor turns the run on, so it has to be turned off before the first
        // frame or the character would start along +z.
        SetRunning(false);
        Floor();
        Character c = MakeCharacter();
        // `MakeCharacter` puts the capsule centre 1.02 above the feet, a 0.02 gap over the floor.
        // This time lets it drop, so a position read afterwards is the resting one.
        driver.RunSeconds(0.2f);
        return c;
    }
    // A template whose builder adds nothing. Tests find its instance by name, as
    // "JumpEffect(Clone)" for a template named "JumpEffect".
    static TemplateRef Marker(const char* name) {
        return std::make_shared<Template>(name, [](GameObject&) {});
    }
};

TEST_F(Zones, AbilitySwitchesSetTheirFlagAndRemoveThemselvesWhenAsked) {
    Character c = Standing();
    MovementCharacterController& m = *c.movement;
    const Vector3 at = c.object->GetTransform().Position();

    auto& jump = Zone<HandleJumpSkill>(at);
    jump.ActivateJump = false;
    jump.DestroyIfActive = true;
    jump.Effect = Marker("JumpEffect");
    auto& dash = Zone<HandelDashSkill>(at);
    dash.ActivateDash = false;
    auto& jetpack = Zone<HandleJetpackSkill>(at);
    jetpack.ActivateJetpack = false;
    auto& slowFall = Zone<HandleSlowFall>(at);
    slowFall.ActivateSlowFall = true;
    m.CanDoubleJump = false;
    auto& doubleJump = Zone<HandleDoubleJumpSkill>(at);
    doubleJump.ActivateDoubleJump = false;
    // Taken before the frames run, because `jump` is a plain reference and must not be used once
    // its object has been destroyed.
    const Ref<GameObject> jumpObject = jump.GetGameObject(), dashObject = dash.GetGameObject();
    Frames(3);
    EXPECT_FALSE(m.CanJump);
    EXPECT_FALSE(m.CanDash);
    EXPECT_FALSE(m.Jetpack);
    EXPECT_TRUE(m.HaveSlowFall);
    EXPECT_FALSE(m.CanDoubleJump);
    EXPECT_FALSE(jumpObject) << "DestroyIfActive";
    EXPECT_TRUE(dashObject);
    ASSERT_NE(GameObject::Find("JumpEffect(Clone)"), nullptr);
    // Exact equality works because the zone and the resting character share the point `at`.
    EXPECT_EQ(GameObject::Find("JumpEffect(Clone)")->GetTransform().Position(), at);

    // Turning the air jump on also turns jumping on; the all-skills switch sets all five.
    doubleJump.GetGameObject().SetActive(false);
    auto& on = Zone<HandleDoubleJumpSkill>(at + Vector3(0, 0, 0.1f));
    on.ActivateDoubleJump = true;
    Frames(3);
    EXPECT_TRUE(m.CanDoubleJump);
    EXPECT_TRUE(m.CanJump);
    auto& all = Zone<EnableDisableAllSkills>(at + Vector3(0, 0, 0.2f));
    all.EnableAllSkills = false;
    Frames(3);
    // The OR is false only if all five flags are off, so one left on fails the check.
    EXPECT_FALSE(m.CanJump || m.CanDoubleJump || m.CanDash || m.HaveSlowFall || m.Jetpack);
}

TEST_F(Zones, ASwitchWithoutDestroyIfActiveActsOnEveryEntry) {
    Character c = Standing();
    const Vector3 at = c.object->GetTransform().Position();
    // The zone spans 1 to each side of its centre and the character's reach box 1.2, so contact
    // ends 2.2 apart. At 6 apart, each move back to `at` is a real exit and the next move a new
    // entry.
    auto& dash = Zone<HandelDashSkill>(at + Vector3(0, 0, 6));
    dash.ActivateDash = false;
    const Ref<HandelDashSkill> alive(dash);
    for (int entry = 0; entry < 2; ++entry) {
        // Set back by hand so that each pass shows the switch acting again, not the result of the
        // pass before.
        c.movement->CanDash = true;
        c.object->GetTransform().SetPosition(at + Vector3(0, 0, 6));
        Frames(3);
        EXPECT_FALSE(c.movement->CanDash) << "entry " << entry;
        c.object->GetTransform().SetPosition(at);
        Frames(3);
    }
    EXPECT_TRUE(alive);
}

TEST_F(Zones, OverlappingSprintsStackAndTheFirstToEndRestoresTheInitialSpeed) {
    Character c = Standing();
    const Vector3 at = c.object->GetTransform().Position();
    auto& first = Zone<Sprint>(at);
    const Ref<GameObject> firstObject = first.GetGameObject();
    Frames(2);
    EXPECT_EQ(c.movement->RunningSpeed, 10);
    EXPECT_FALSE(firstObject) << "a one-shot pickup removes itself";
    driver.RunSeconds(1);
    // Started about 1 s after the first, with 4 s to run, so it is still active when the first one
    // ends.
    Zone<Sprint>(at).SprintTime = 4;
    Frames(2);
    EXPECT_EQ(c.movement->RunningSpeed, 15);
    // The first sprint is now a little over 4.1 s old and the second about 3.1 s. The speed goes
    // from 15 straight to 5, not to 10: the ending sprint restores the initial speed instead of
    // subtracting its own share.
    driver.RunSeconds(3.1f); // the first ends: back to 5 for both
    EXPECT_EQ(c.movement->RunningSpeed, 5);
    // The second sprint ends in this stretch, at 4 s of about 4.3, and must leave the speed at 5
    // rather than lower it again.
    driver.RunSeconds(1.2f);
    EXPECT_EQ(c.movement->RunningSpeed, 5);
}

TEST_F(Zones, AnInversionTakenDuringOneIsConsumedWithoutASecond) {
    Character c = Standing();
    const Vector3 at = c.object->GetTransform().Position();
    auto& first = Zone<InvertControls>(at);
    first.InvertControlTime = 1;
    first.Effect = Marker("Dizzy");
    Frames(2);
    EXPECT_FALSE(c.movement->ControlsInverted()); // starts after 0.1 s
    driver.RunSeconds(0.2f);
    EXPECT_TRUE(c.movement->ControlsInverted());
    GameObject* dizzy = GameObject::Find("Dizzy(Clone)");
    ASSERT_NE(dizzy, nullptr);
    // As a child of the character, the effect moves along with it.
    EXPECT_EQ(dizzy->GetTransform().Parent(), &c.object->GetTransform());

    auto& second = Zone<InvertControls>(at);
    second.InvertControlTime = 5;
    const Ref<GameObject> secondObject = second.GetGameObject();
    Frames(2);
    EXPECT_FALSE(secondObject);
    // The first inversion runs from 0.1 s to about 1.1 s after pickup, and by now over 1.2 s have
    // passed. Had the second pickup's 5 s counted, the controls would still be inverted.
    driver.RunSeconds(1);
    EXPECT_FALSE(c.movement->ControlsInverted()) << "the first one's time, not the second's";
}

TEST_F(Zones, LeavingASpeedZoneWhileCarryingRestoresTheCarrySpeed) {
    Character c = Standing();
    const Vector3 at = c.object->GetTransform().Position();
    Zone<ChangeSpeedZone>(at + Vector3(0, 0, 10), {3, 3, 3}).ZoneSpeed = 9;
    c.object->GetTransform().SetPosition(at + Vector3(0, 0, 10));
    Frames(2);
    EXPECT_EQ(c.movement->RunningSpeed, 9);
    // Set directly, with no object picked up, while the character is still inside. The speed to
    // restore is chosen on leaving: `CarryMovementSpeed`, which `MakeCharacter` sets to 2, when
    // busy, and the normal 5 otherwise.
    c.hold->Busy = true; // carrying
    c.object->GetTransform().SetPosition(at);
    Frames(2);
    EXPECT_EQ(c.movement->RunningSpeed, c.hold->CarryMovementSpeed);

    c.hold->Busy = false;
    c.object->GetTransform().SetPosition(at + Vector3(0, 0, 10));
    Frames(2);
    c.object->GetTransform().SetPosition(at);
    Frames(2);
    EXPECT_EQ(c.movement->RunningSpeed, 5);
}

TEST_F(Zones, JumpingPlatformLaunchesAndFiresInEveryStep) {
    Floor();
    Character c = MakeCharacter();
    Settle(c);
    GameObject& platformObject = GameObject::Create("Spring");
    auto& animator = platformObject.AddComponent<Animator>();
    // The character's position is about 1 above its feet, so this volume, 0.6 high, straddles the
    // level of the soles.
    auto& platform =
        Zone<JumpingPlatform>(c.object->GetTransform().Position() + Vector3(0, -1, 0), {2, 0.6f, 2});
    platform.PlatformAnimator = animator;
    int fired = 0;
    for (int step = 0; step < 3; ++step) {
        // Cleared before each step, so a set trigger can only come from the frames that follow.
        // Without this, one firing would be counted three times.
        animator.ResetTrigger(KitNames::In);
        // A refused jump leaves the character on the platform, where a launch would carry it out
        // after the first step.
        c.movement->CanJump = false; // held down: the platform keeps asking
        Frames(2);
        fired += animator.GetTrigger(KitNames::In);
    }
    EXPECT_EQ(fired, 3);
    c.movement->CanJump = true;
    Frames(2);
    // The launch speed is sqrt(2 x height x gravity): sqrt(240), about 15.5, for height 4 and
    // gravity 30. The 1 subtracted leaves room for gravity acting within the two frames.
    EXPECT_GT(c.movement->Velocity().y, std::sqrt(4 * 2 * 30.0f) - 1.0f); // JumpForze 4
}

TEST_F(Zones, TeleportFreezesTheCharacterThenMovesIt) {
    Character c = Standing();
    const Vector3 at = c.object->GetTransform().Position();
    GameObject& destination = GameObject::Create("Destination");
    destination.GetTransform().SetPosition({4, 1.1f, 30});
    auto& teleport = Zone<Teleport>(at);
    teleport.StartTeleport = 0.3f;
    teleport.TimeToControlPlayer = 0.6f;
    teleport.TeleportPosition = destination.GetTransform();
    teleport.TeleportEffect = Marker("Flash");
    Frames(2);
    EXPECT_FALSE(c.capsule->Enabled());
    EXPECT_FALSE(c.movement->CanControl);
    // Just over 0.35 s after entry, the move at 0.3 s is done but control, due at 0.6 s, is not
    // back yet. The next 0.3 s passes that mark too.
    driver.RunSeconds(0.35f);
    EXPECT_NEAR(c.object->GetTransform().Position().z, 30, 1e-3f);
    ASSERT_NE(GameObject::Find("Flash(Clone)"), nullptr);
    // The effect appears where the character left from, not at the destination.
    EXPECT_NEAR(GameObject::Find("Flash(Clone)")->GetTransform().Position().z, at.z, 1e-3f);
    driver.RunSeconds(0.3f);
    EXPECT_TRUE(c.capsule->Enabled());
    EXPECT_TRUE(c.movement->CanControl);
}

TEST_F(Zones, TheTeleportOutlivingItsCharacterDoesNothing) {
    Character c = Standing();
    GameObject& destination = GameObject::Create("Destination");
    auto& teleport = Zone<Teleport>(c.object->GetTransform().Position());
    teleport.StartTeleport = 0.2f;
    teleport.TimeToControlPlayer = 0.4f;
    teleport.TeleportPosition = destination.GetTransform();
    const Ref<Teleport> alive(teleport);
    Frames(2);
    // Destroyed after the teleport has begun but before its 0.2 s move. The 0.6 s that follow
    // cover both delays, so each has to cope with a character that is gone.
    Destroy(*c.object);
    driver.RunSeconds(0.6f);
    EXPECT_TRUE(alive);
    EXPECT_EQ(destination.GetTransform().ChildCount(), 0u);
}

TEST_F(Zones, KillZoneReturnsToTheLastCheckpoint) {
    Floor();
    Character c = MakeCharacter();
    // Read before settling, since the first checkpoint is the position the character woke at, not
    // the one it has after dropping to the floor and running on.
    const Vector3 start = c.object->GetTransform().Position();
    Settle(c);
    EXPECT_EQ(c.controls->CheckPointPosition, start);

    GameObject& spawn = GameObject::Create("Spawn");
    spawn.GetTransform().SetPosition({0, 1.1f, 6});
    // The checkpoint covers z 4 to 6 and the kill zone z 11.5 to 12.5, so a character running
    // along +z from 0 meets the checkpoint first.
    Zone<CheckPoint>({0, 1, 5}).SpawnPoint = spawn.GetTransform();
    Zone<KillZone>({0, 1, 12}, {6, 2, 1});
    driver.RunUntil([&] { return c.controls->CheckPointLoads() > 0; }, 300);
    EXPECT_EQ(c.controls->CheckPointsReached(), 1);
    EXPECT_EQ(c.controls->CheckPointLoads(), 1);
    const Vector3 back = c.object->GetTransform().Position();
    // The tolerance is there because the run goes on after the return.
    EXPECT_NEAR(back.z, 6, 0.2f);
    // At most one physics step of gravity may show in the vertical speed, so no fall speed is
    // carried over the return.
    EXPECT_LE(std::fabs(c.movement->Velocity().y), 30 * Time::FixedDeltaTime() + 1e-3f);
}

TEST_F(Zones, BouncerKnocksTheCharacterBackWhileItIsStunned) {
    Floor();
    Character c = MakeCharacter();
    Settle(c);
    GameObject& bumper = Block("Bumper", {0, 1, 4}, {4, 2, 1});
    auto& bounce = bumper.AddComponent<Bounce>();
    driver.RunUntil([&] { return c.controls->Stunned(); }, 120);
    ASSERT_TRUE(c.controls->Stunned());
    // The character hits from the low z side, yet the direction is +z, pointing from the character
    // into the bumper. The knock goes the opposite way, as the position check below shows.
    EXPECT_NEAR(bounce.hitDir.z, 1, 1e-3f) << "the contact normal seen from the bouncer";
    EXPECT_FALSE(c.movement->CanControl);
    const float z = c.object->GetTransform().Position().z;
    driver.RunSeconds(0.2f);
    EXPECT_LT(c.object->GetTransform().Position().z, z - 0.5f) << "pushed away from the bumper";
    const int frames = driver.RunUntil([&] { return !c.controls->Stunned(); }, 60);
    // Bounds the rest of the stun after the 0.2 s already run. At 60 frames a second, for example,
    // that is 30 - 10 = 20 more frames.
    EXPECT_LE(frames, 0.5f / driver.FrameTime() - 10);
    EXPECT_TRUE(c.movement->CanControl);
}

TEST_F(Zones, ACharacterRunningIntoABouncerAgainAndAgainGetsControlBackBetweenTheKnocks) {
    // The push fades while the run goes on, so the character is back at the bumper before its
    // stun ends; a hit then stunned it again, and it never had control again.
    Floor();
    Character c = MakeCharacter();
    Settle(c);
    GameObject& bumper = Block("Bumper", {0, 1, 4}, {4, 2, 1});
    bumper.AddComponent<Bounce>();
    driver.RunUntil([&] { return c.controls->Stunned(); }, 120);
    ASSERT_TRUE(c.controls->Stunned());
    int controlled = 0, knocks = 0;
    // The loop starts inside the first knock. Starting from true keeps that one out of `knocks`,
    // which counts only changes from not stunned to stunned.
    bool wasStunned = true;
    for (int frame = 0; frame < 240; ++frame) {
        Frames(1);
        controlled += c.movement->CanControl;
        knocks += c.controls->Stunned() && !wasStunned;
        wasStunned = c.controls->Stunned();
    }
    // Before, it had control for about one frame in ten; now for half the time.
    EXPECT_GT(controlled, 80) << "control comes back after each knock";
    EXPECT_GT(knocks, 0) << "running on into it still knocks it back";
}

TEST_F(Zones, ObjectMovementTypeSetsThePushModeOfACharacterOnly) {
    Character c = Standing();
    Zone<ObjectMovementType>(c.object->GetTransform().Position()).FixedMovement = true;
    GameObject& crate = Block("Crate", c.object->GetTransform().Position() + Vector3(0, 0, 0.2f), {1, 1, 1});
    // The crate carries the player's tag but no movement controller, so the tag alone must not be
    // taken as proof of a character. Being kinematic, it stays in the zone instead of falling.
    crate.SetTag(std::string(KitNames::PlayerTag));
    crate.AddComponent<Rigidbody>().SetIsKinematic(true);
    Frames(2);
    EXPECT_TRUE(c.movement->PushInFixedDirections);
}

TEST_F(Zones, PendulumsWithoutRandomStartSwingInStep) {
    GameObject& parent = GameObject::Create("Frame");
    // The turned parent shows that the swing is applied to the local rotation: `a` must still
    // match `b`, which has no parent.
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    auto& a = GameObject::Create("A", parent.GetTransform()).AddComponent<Pendulum>();
    auto& b = GameObject::Create("B").AddComponent<Pendulum>();
    b.speed = 7;
    auto& randomised = GameObject::Create("C").AddComponent<Pendulum>();
    randomised.randomStart = true;
    // `AddComponent` on an active object wakes the component at once, before `randomStart` could
    // be set, so `Awake` is run again to pick the phase.
    randomised.Awake();
    Frames(50);
    const float expected = 75 * std::sin(static_cast<float>(Time::GameTime()));
    // Euler angles are read back as 0 to 360, so the expected angle is wrapped the same way: -30
    // becomes 330, while 30 becomes 390 and then 30 again.
    EXPECT_NEAR(a.GetTransform().LocalEulerAngles().z, std::fmod(expected + 360, 360), 0.05f);
    EXPECT_TRUE(Quaternion::Angle(a.GetTransform().LocalRotation(), b.GetTransform().LocalRotation()) <
                0.01f);
    EXPECT_GE(randomised.random, 0);
    EXPECT_LE(randomised.random, 1);
}

TEST_F(Zones, SpawnerCountsDownOnlyWhileNoItemExists) {
    auto& spawner = GameObject::Create("Spawner").AddComponent<SpawnItem>();
    spawner.GetTransform().SetPosition({2, 3, 4});
    spawner.Item = Marker("Gem");
    // The countdown is 4 s, checked from both sides: nothing at 3.9 s, an item by 4.1 s.
    driver.RunSeconds(3.9f);
    EXPECT_EQ(spawner.CurrentItem(), nullptr);
    driver.RunSeconds(0.2f);
    ASSERT_NE(spawner.CurrentItem(), nullptr);
    EXPECT_EQ(spawner.CurrentItem()->GetTransform().Position(), Vector3(2, 3, 4));
    driver.RunSeconds(10);
    // The two are the spawner and its item; the camera has its own tag. In these 10 s a countdown
    // that kept running would have added two more items.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 2u) << "one item at a time";

    Destroy(*spawner.CurrentItem());
    // The countdown starts over in full once the item is gone: still nothing after 3.8 s, a new
    // one by 4.1 s.
    driver.RunSeconds(3.8f);
    EXPECT_EQ(spawner.CurrentItem(), nullptr);
    driver.RunSeconds(0.3f);
    EXPECT_NE(spawner.CurrentItem(), nullptr);
}

TEST_F(Zones, SpawnerWithoutAnItemWarnsOncePerCountdown) {
    GameObject::Create("Spawner").AddComponent<SpawnItem>();
    // Long enough for two countdowns of 4 s, the third ending only at 12 s, so a warning on every
    // frame or only once overall would both fail the count.
    driver.RunSeconds(8.1f);
    EXPECT_EQ(log.Count(SpawnItem::NoItemWarning, LogLevel::Warning), 2u);
}

} // namespace
