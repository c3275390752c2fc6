// The movement controller: the frame-counted steering ramp, its reversal and pull-back, a
// sample at x = 0, the release decay; the per-frame part only during a run; jump and air jump
// velocities and a refused jump; grounded and air dashes with the cooldown; pushing loose
// bodies in both modes; fuel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "tests/kit/KitFixture.h"

using namespace engine;
using kittest::Character;

namespace {

class Movement : public kittest::KitFixture {
protected:
    void Press(float x) { services->input.QueuePointerDown({x, 300}); }
    void MoveTo(float x) { services->input.QueuePointerMove({x, 300}); }
    void Release(float x) { services->input.QueuePointerUp({x, 300}); }
    float dt() const { return driver.FrameTime(); }
};

TEST_F(Movement, SteeringRampsByFramesAndReversalRestartsIt) {
    Floor();
    Character c = MakeCharacter();
    Frames(1);
    Press(500);
    Frames(1); // first sample: no direction yet, one ramp step
    EXPECT_FLOAT_EQ(c.movement->SteeringSpeed(), 0.2f);
    EXPECT_EQ(c.movement->Horizontal(), 0);

    // Dragging right: the first step changes direction (speed back to 0, no ramp), then each
    // frame adds dt x the speed it found and ramps 0.2.
    float x = 500;
    for (int i = 0; i < 12; ++i) {
        MoveTo(x += 10);
        Frames(1);
    }
    EXPECT_EQ(c.movement->LastDragDirection(), 1);
    EXPECT_NEAR(c.movement->SteeringSpeed(), 2.2f, 1e-5f);
    EXPECT_NEAR(c.movement->Horizontal(), 11.2f * dt(), 1e-5f);

    // Two more frames: the ramp passes 2.5 and the pull-back (2 per second) starts at once.
    const float before = c.movement->Horizontal();
    MoveTo(x += 10);
    Frames(1);
    MoveTo(x += 10);
    Frames(1);
    EXPECT_NEAR(c.movement->SteeringSpeed(), 2.6f, 1e-5f);
    EXPECT_NEAR(c.movement->Horizontal(), before + (2.2f + 2.4f) * dt() - 2 * dt(), 1e-5f);

    // Reversal: one step with the old speed, then the speed is 0 and no pull-back runs.
    const float atTurn = c.movement->Horizontal();
    MoveTo(x -= 10);
    Frames(1);
    EXPECT_EQ(c.movement->LastDragDirection(), -1);
    EXPECT_EQ(c.movement->SteeringSpeed(), 0);
    EXPECT_NEAR(c.movement->Horizontal(), atTurn - 2.6f * dt(), 1e-5f);
    MoveTo(x -= 10);
    Frames(1);
    EXPECT_NEAR(c.movement->SteeringSpeed(), 0.2f, 1e-5f);
    EXPECT_NEAR(c.movement->Horizontal(), atTurn - 2.6f * dt(), 1e-5f);
}

TEST_F(Movement, HeldStillThePointerKeepsRampingToItsCapAndPullsBackToZero) {
    Floor();
    Character c = MakeCharacter();
    Frames(1);
    Press(500);
    Frames(1);
    MoveTo(560);
    Frames(1); // a right step: speed back to 0
    for (int i = 0; i < 12; ++i)
        Frames(1);
    EXPECT_NEAR(c.movement->SteeringSpeed(), 2.4f, 1e-5f);
    Frames(1);
    EXPECT_NEAR(c.movement->SteeringSpeed(), 2.6f, 1e-5f); // the 13th ramp frame
    for (int i = 0; i < 20; ++i)
        Frames(1);
    EXPECT_FLOAT_EQ(c.movement->SteeringSpeed(), 5.1999993f); // stops after the 26th
    EXPECT_EQ(c.movement->Horizontal(), 0);                   // pulled back and held at 0, not below
    EXPECT_EQ(c.movement->LastPointerX(), 560);
}

TEST_F(Movement, SampleAtZeroCountsAsNoneAndReleaseDecaysTowardsZero) {
    Floor();
    Character c = MakeCharacter();
    Frames(1);
    Press(0);
    Frames(1);
    MoveTo(300);
    Frames(1); // compared with nothing: no direction, one more ramp step
    EXPECT_EQ(c.movement->LastDragDirection(), 0);
    EXPECT_EQ(c.movement->Horizontal(), 0);
    EXPECT_NEAR(c.movement->SteeringSpeed(), 0.4f, 1e-5f);

    for (float x = 320; x <= 540; x += 20) {
        MoveTo(x);
        Frames(1);
    }
    const float held = c.movement->Horizontal();
    ASSERT_GT(held, 0);
    Release(540);
    Frames(1);
    EXPECT_FALSE(c.movement->PointerHeld());
    EXPECT_NEAR(c.movement->Horizontal(), held - 2 * dt(), 1e-5f);
    EXPECT_EQ(c.movement->LastPointerX(), c.movement->Horizontal()); // follows the decay
    Frames(30);
    EXPECT_EQ(c.movement->Horizontal(), 0);
    EXPECT_EQ(c.movement->LastDragDirection(), 0);
}

TEST_F(Movement, OutsideARunTheCharacterNeitherRunsNorReadsThePointer) {
    Floor();
    SetRunning(false);
    Character c = MakeCharacter();
    Frames(30);
    const Vector3 start = c.object->GetTransform().Position();
    Press(500);
    Frames(30);
    EXPECT_EQ(c.movement->Vertical(), 0);
    EXPECT_FALSE(c.movement->PointerHeld());
    EXPECT_FALSE(c.animator->GetBool(Gulfway::KitNames::Running));
    EXPECT_NEAR(c.object->GetTransform().Position().z, start.z, 1e-3f);

    SetRunning(true);
    Frames(30);
    EXPECT_EQ(c.movement->Vertical(), 1);
    EXPECT_TRUE(c.animator->GetBool(Gulfway::KitNames::Running));
    EXPECT_GT(c.object->GetTransform().Position().z, start.z + 1); // forward along the view
    EXPECT_TRUE(c.animator->GetBool(Gulfway::KitNames::Grounded));
    EXPECT_EQ(c.movement->CurrentActivePlatform.Get(), &GameObject::Find("Floor")->GetTransform());
}

TEST_F(Movement, JumpAirJumpAndARefusedJump) {
    Floor();
    Character c = MakeCharacter();
    GameObject& parachute = GameObject::Create("Parachute");
    c.movement->SlowFallObject = parachute;
    Settle(c);
    ASSERT_TRUE(c.movement->IsGrounded());

    c.movement->Jump(2);
    EXPECT_FLOAT_EQ(c.movement->Velocity().y, std::sqrt(120.0f));
    EXPECT_TRUE(c.animator->ConsumeTrigger(Gulfway::KitNames::Jump));
    EXPECT_TRUE(c.movement->HasAirJump());
    EXPECT_FALSE(c.movement->CurrentActivePlatform);

    Frames(3);
    ASSERT_FALSE(c.movement->IsGrounded());
    ASSERT_LT(c.movement->Velocity().y, std::sqrt(120.0f));
    c.movement->Jump(3); // the air jump replaces the vertical velocity, without the trigger
    EXPECT_FLOAT_EQ(c.movement->Velocity().y, std::sqrt(180.0f));
    EXPECT_FALSE(c.animator->GetTrigger(Gulfway::KitNames::Jump));
    EXPECT_FALSE(c.movement->HasAirJump());

    Frames(2);
    const Vector3 velocity = c.movement->Velocity();
    c.movement->CurrentActivePlatform = GameObject::Find("Floor")->GetTransform();
    parachute.SetActive(true);
    c.movement->Jump(2); // neither grounded nor an air jump left
    EXPECT_EQ(c.movement->Velocity(), velocity);
    EXPECT_FALSE(c.animator->GetTrigger(Gulfway::KitNames::Jump));
    EXPECT_FALSE(c.movement->SlowFalling());
    EXPECT_FALSE(c.movement->CurrentActivePlatform);
    EXPECT_FALSE(parachute.ActiveSelf());

    // Landing gives the ground jump back.
    Settle(c);
    c.movement->Jump(2);
    EXPECT_TRUE(c.movement->HasAirJump());
}

TEST_F(Movement, JumpGuards) {
    Floor();
    Character c = MakeCharacter();
    Settle(c);
    c.movement->CanJump = false;
    c.movement->Jump(2);
    EXPECT_LE(c.movement->Velocity().y, 0);
    c.movement->CanJump = true;
    c.movement->CanControl = false;
    c.movement->Jump(2);
    EXPECT_LE(c.movement->Velocity().y, 0);
    c.movement->CanControl = true;
    c.movement->CanDoubleJump = false;
    c.movement->Jump(2);
    Frames(3);
    const float vy = c.movement->Velocity().y;
    c.movement->Jump(2); // no air jump without the ability
    EXPECT_EQ(c.movement->Velocity().y, vy);
}

TEST_F(Movement, GroundedDashPushesAlongTheFacingAndKeepsGravity) {
    Floor();
    Character c = MakeCharacter();
    c.movement->DragForce = {5, 0, 5};
    Settle(c);
    EXPECT_FALSE(c.movement->CanDash && c.movement->DashCooldown <= 0) << "the default cooldown runs first";
    c.movement->DashCooldown = 0;
    c.movement->Dash();
    const float frame = Time::DeltaTime();
    EXPECT_NEAR(c.movement->Velocity().z, -5 * std::log(1 / (1 + frame * 5)) / frame, 1e-3f);
    EXPECT_NEAR(c.movement->Velocity().x, 0, 1e-4f);
    EXPECT_TRUE(c.animator->GetTrigger(Gulfway::KitNames::Dash));
    EXPECT_FALSE(c.movement->CanControl);
    EXPECT_EQ(c.movement->Gravity, -30);
    EXPECT_EQ(c.movement->DashCooldown, 3); // the value it had when first active

    c.movement->Dash(); // cooling down
    const float z = c.object->GetTransform().Position().z;
    driver.RunSeconds(0.55f);
    EXPECT_TRUE(c.movement->CanControl);
    EXPECT_GT(c.object->GetTransform().Position().z, z + 3);
    // The cooldown counts down with the physics steps; then the next dash works.
    driver.RunSeconds(2.6f);
    EXPECT_EQ(c.movement->DashCooldown, 0);
    c.movement->Dash();
    EXPECT_FALSE(c.movement->CanControl);
}

TEST_F(Movement, AirDashCancelsFallAndGravityForItsDuration) {
    Floor();
    Character c = MakeCharacter();
    Settle(c);
    c.movement->Jump(2);
    Frames(4);
    ASSERT_FALSE(c.movement->IsGrounded());
    c.movement->DashCooldown = 0;
    c.movement->Dash();
    EXPECT_EQ(c.movement->Velocity().y, 0);
    EXPECT_EQ(c.movement->Gravity, 0);
    const float y = c.object->GetTransform().Position().y;
    driver.RunSeconds(0.3f);
    EXPECT_NEAR(c.object->GetTransform().Position().y, y, 1e-3f);
    driver.RunSeconds(0.3f);
    EXPECT_EQ(c.movement->Gravity, -30);
    EXPECT_LT(c.movement->Velocity().y, 0);
}

TEST_F(Movement, WalkingIntoALooseBodyPushesItInBothModes) {
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed ? "fixed directions" : "force");
        runtime.DestroySceneObjects();
        Frames(1);
        Floor();
        Character c = MakeCharacter();
        c.movement->PushInFixedDirections = fixed;
        GameObject& box = Block("Box", {0, 0.5f, 3}, {1, 1, 1});
        box.AddComponent<Rigidbody>().SetMass(1);
        driver.RunSeconds(1.5f);
        EXPECT_GT(box.GetTransform().Position().z, 4) << "pushed ahead of the character";
        EXPECT_FALSE(c.hold->BadPosition);
    }
}

TEST_F(Movement, ASlopeSteeperThanTheLimitIsNotClimbedAGentleOneIs) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case& slope : {Case{60, false}, Case{25, true}}) {
        SCOPED_TRACE(slope.degrees);
        runtime.DestroySceneObjects();
        Frames(1);
        Floor();
        Character c = MakeCharacter();
        // A ramp rising along +z from the floor at z = 4.
        const float length = 8, rad = slope.degrees * Mathf::Deg2Rad;
        GameObject& ramp =
            Block("Ramp", {0, std::sin(rad) * length / 2 - 0.2f, 4 + std::cos(rad) * length / 2},
                  {6, 0.4f, length});
        ramp.GetTransform().SetEulerAngles({-slope.degrees, 0, 0});
        float highest = 0;
        bool steepSeen = false;
        for (int i = 0; i < 240; ++i) {
            Frames(1);
            highest = std::max(highest, c.object->GetTransform().Position().y);
            steepSeen = steepSeen || (!c.movement->IsCorrectGrounded() && c.movement->IsGrounded());
        }
        if (slope.climbs) {
            EXPECT_GT(highest, 2.5f);
        } else {
            EXPECT_LT(highest, 1.6f);
            EXPECT_TRUE(steepSeen) << "the slope was found too steep, and the slide ran";
            EXPECT_LT(c.object->GetTransform().Position().z, 5);
        }
    }
}

TEST_F(Movement, FuelIsCappedOnlyAboveAndLogged) {
    Character c = MakeCharacter();
    c.movement->AddFuel(30);
    c.movement->AddFuel(100);
    EXPECT_EQ(c.movement->JetPackFuel, 90);
    c.movement->AddFuel(-120);
    EXPECT_EQ(c.movement->JetPackFuel, -30);
    EXPECT_EQ(c.movement->GetJetPackFuel(), -30);
    EXPECT_TRUE(log.Contains("Fuel +30"));
    EXPECT_TRUE(log.Contains("Fuel +-120"));
}

TEST_F(Movement, SpeedChangesAndFacing) {
    Character c = MakeCharacter();
    c.movement->ChangeSpeedInTime(-20, 1); // not positive: stands still
    EXPECT_EQ(c.movement->RunningSpeed, 0);
    driver.RunSeconds(1.1f);
    EXPECT_EQ(c.movement->RunningSpeed, 5);

    GameObject& target = GameObject::Create("Target");
    target.GetTransform().SetPosition(c.object->GetTransform().Position() + Vector3(5, 7, 0));
    c.movement->LookAtTarget(target.GetTransform());
    const Vector3 forward = c.object->GetTransform().Forward();
    EXPECT_NEAR(forward.x, 1, 1e-4f);
    EXPECT_NEAR(forward.y, 0, 1e-4f); // yaw only
}

} // namespace
