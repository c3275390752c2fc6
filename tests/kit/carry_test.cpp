// Carrying: pick-up and drop with their control gaps and body flags, a drop asked for during
// the pick-up, standing on a loose body (BadPosition) blocking the pick-up and the prompt, the
// prompt near an object, an object without a body; and the two input sources.
#include <gtest/gtest.h>

#include <memory>

#include "kit/carry/LoadableObject.h"
#include "kit/input/PlayerInput.h"
#include "platform/core/Template.h"
#include "platform/input/Input.h"
#include "tests/kit/KitFixture.h"

using namespace engine;
using namespace Gulfway;
using kittest::Character;

namespace {

// Drives the pick-up and drop cycle on a live character, then compares the keyboard and touch
// input sources. The carry tests put a crate near the character, run the simulation until the
// reach reports it as CloseItem, and ask for the carry through DropOrCarryOnButton or CarryItem. A
// request sets flags on the character and the crate at once, while the attachment follows after a
// delay, so the checks come in two groups, before and after time is run. The input test needs no
// crate: it queues key events and reads the answers after a frame.
class Carry : public kittest::KitFixture {
protected:
    // During a run the character moves forward by itself; with the run off it stays beside the
    // crate.
    Carry() { SetRunning(false); }

    /// A carryable box of side `side` at `position`, with a body unless `withBody` is false.
    static LoadableObject& Crate(Vector3 position, float side = 0.6f, bool withBody = true) {
        GameObject& go = Block("Crate", position, {side, side, side});
        auto& loadable = go.AddComponent<LoadableObject>();
        if (withBody) loadable.RigidBodyComponent = go.AddComponent<Rigidbody>();
        // The builder is empty because the tests look only at whether a prompt exists and what its
        // parent is.
        loadable.PopUpText = std::make_shared<Template>("Prompt", [](GameObject&) {});
        return loadable;
    }
};

TEST_F(Carry, PickUpCarriesAtTheCarryPointAndDropGivesTheBodyBack) {
    Floor();
    Character c = MakeCharacter();
    // Half of the 0.6 side is 0.3, so the box rests on the floor. It is offset along x alone,
    // which is why facing it later means Forward().x is 1.
    LoadableObject& crate = Crate({1.1f, 0.3f, 0});
    Rigidbody& body = *crate.RigidBodyComponent;
    driver.RunSeconds(0.3f);
    ASSERT_EQ(c.hold->CloseItem(), &crate.GetGameObject());
    ASSERT_NE(crate.PopUp(), nullptr) << "the prompt shows at the character";
    EXPECT_EQ(crate.PopUp()->GetTransform().Parent(), &c.object->GetTransform());

    // The flags checked next change inside this call, before a frame has run; the crate is not yet
    // at the carry point.
    c.input->DropOrCarryOnButton();
    EXPECT_TRUE(c.hold->Busy);
    EXPECT_TRUE(c.movement->HoldingObject);
    EXPECT_FALSE(c.movement->CanControl);
    EXPECT_EQ(c.movement->RunningSpeed, 2);
    EXPECT_TRUE(crate.InUse);
    EXPECT_EQ(crate.PopUp(), nullptr);
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_FALSE(body.UseGravity());
    EXPECT_FALSE(crate.GetComponent<BoxCollider>()->Enabled());
    EXPECT_NEAR(c.object->GetTransform().Forward().x, 1, 1e-3f) << "turned to face it";

    // A press taken as a drop would clear Busy here.
    c.input->DropOrCarryOnButton(); // during the 0.1 s pick-up: ignored
    EXPECT_TRUE(c.hold->Busy);
    driver.RunSeconds(0.15f);
    EXPECT_EQ(c.hold->CurrentItem.Get(), &crate.GetGameObject());
    EXPECT_EQ(crate.GetTransform().Parent(), c.carryPoint);
    EXPECT_TRUE(Vector3::Distance(crate.GetTransform().Position(), c.carryPoint->Position()) < 1e-4f);
    EXPECT_TRUE(c.animator->GetBool(KitNames::Carrying));
    EXPECT_TRUE(c.movement->CanControl);

    c.input->DropOrCarryOnButton();
    EXPECT_FALSE(c.hold->Busy);
    EXPECT_FALSE(c.animator->GetBool(KitNames::Carrying));
    EXPECT_FALSE(c.movement->HoldingObject);
    // The drop also takes control away for a while; it is back by the end of the 0.35 s run below,
    // along with the normal speed of 5.
    EXPECT_FALSE(c.movement->CanControl);
    EXPECT_EQ(crate.GetTransform().Parent(), nullptr);
    EXPECT_FALSE(crate.InUse);
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_TRUE(body.UseGravity());
    EXPECT_TRUE(crate.GetComponent<BoxCollider>()->Enabled());
    driver.RunSeconds(0.35f);
    EXPECT_TRUE(c.movement->CanControl);
    EXPECT_EQ(c.movement->RunningSpeed, 5);
}

TEST_F(Carry, StandingOnALooseBodyBlocksThePickUpAndThePrompt) {
    Floor();
    LoadableObject& crate = Crate({0, 0.5f, 0}, 1.0f);
    crate.RigidBodyComponent->SetMass(50);
    // The crate is 1 high and centred at 0.5, so its top is at y = 1, where the character is
    // placed.
    Character c = MakeCharacter({0, 1.0f, 0});
    driver.RunSeconds(0.5f);
    ASSERT_TRUE(c.hold->BadPosition);
    // The crate is in reach, so the refusal below comes from BadPosition and not from a lack of
    // something to carry.
    ASSERT_EQ(c.hold->CloseItem(), &crate.GetGameObject());
    EXPECT_EQ(crate.PopUp(), nullptr);
    c.input->DropOrCarryOnButton();
    EXPECT_FALSE(c.hold->Busy);
    EXPECT_FALSE(crate.InUse);
}

TEST_F(Carry, AnObjectWithoutABodyKeepsItsCollidersWhileCarried) {
    Floor();
    Character c = MakeCharacter();
    // RigidBodyComponent stays unset, and the Rigidbody added below is not assigned to it, so the
    // loadable still counts as having no body.
    LoadableObject& crate = Crate({1.1f, 0.3f, 0}, 0.6f, false);
    crate.GetComponent<BoxCollider>()->SetIsTrigger(true); // a static carryable must be a volume
    GameObject& go = crate.GetGameObject();
    go.AddComponent<Rigidbody>().SetIsKinematic(true); // so the reach sees it
    driver.RunSeconds(0.3f);
    c.hold->CarryItem();
    driver.RunSeconds(0.15f);
    ASSERT_EQ(c.hold->CurrentItem.Get(), &go);
    // In the first test the collider is off at this stage; without an assigned body it stays on.
    EXPECT_TRUE(go.GetComponent<BoxCollider>()->Enabled());
}

TEST_F(Carry, AnObjectDestroyedDuringThePickUpLeavesTheCharacterFree) {
    Floor();
    Character c = MakeCharacter();
    LoadableObject& crate = Crate({1.1f, 0.3f, 0});
    driver.RunSeconds(0.3f);
    c.hold->CarryItem();
    // This falls inside the 0.1 s pick-up, so the crate is gone when the delay ends. The flags set
    // by CarryItem must still be undone, or the character would stay slow and without control.
    Destroy(crate.GetGameObject());
    driver.RunSeconds(0.15f);
    EXPECT_FALSE(c.hold->Busy);
    EXPECT_FALSE(c.movement->HoldingObject);
    EXPECT_TRUE(c.movement->CanControl);
    EXPECT_EQ(c.movement->RunningSpeed, 5);
}

TEST_F(Carry, KeyboardSourceAnswersKOnceAndXWhileHeldTheTouchSourceNever) {
    auto& keys = GameObject::Create("Keys").AddComponent<PlayerInput>();
    services->input.QueueKey(KeyCode::K, true);
    services->input.QueueKey(KeyCode::X, true);
    Frames(1);
    EXPECT_TRUE(keys.DropCarryItem());
    EXPECT_TRUE(keys.JetPack());
    // No new events are queued: K is still down but no longer newly pressed, while X counts for as
    // long as it is held.
    Frames(1);
    EXPECT_FALSE(keys.DropCarryItem());
    EXPECT_TRUE(keys.JetPack());
    services->input.QueueKeyTap(KeyCode::Space);
    services->input.QueueKeyTap(KeyCode::F);
    Frames(1);
    EXPECT_TRUE(keys.Jump());
    EXPECT_TRUE(keys.Dash());

    Character c = MakeCharacter();
    EXPECT_EQ(c.input->MovementCharacterController.Get(), c.movement);
    EXPECT_EQ(c.input->HoldObjectsController.Get(), c.hold);
    EXPECT_EQ(c.movement->PlayerInputs.Get(), c.input);
    // K has been down since the start of the test. Releasing it first makes the next event a fresh
    // press, which a keyboard source would answer with true.
    services->input.QueueKey(KeyCode::K, false);
    services->input.QueueKey(KeyCode::K, true);
    Frames(1);
    EXPECT_FALSE(c.input->DropCarryItem());
    // The touch source takes these states from calls, not from keys.
    c.input->ActiveJetPack(true);
    c.input->ActiveParachute(true);
    EXPECT_TRUE(c.input->JetPack());
    EXPECT_TRUE(c.input->Parachute());
    EXPECT_EQ(c.input->GetHorizontal(), 0) << "no joystick";
}

} // namespace
