// The world's own lifetime: colliders enabled before it exists join it, and destroying it first
// leaves every component working on its own.
#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {
// A bare count is enough here: the test needs one enter while the world lives and none after it is
// gone.
struct Enters : Component {
    int count = 0;
    void OnTriggerEnter(Collider&) override { ++count; }
};
} // namespace

class World : public enginetest::EngineTest {};

// The components are made with no world present; creating the world must pick up the enabled ones,
// and resetting it must release them while their objects live on.
TEST_F(World, CollidersEnabledBeforeTheWorldJoinItAndOutliveIt) {
    GameObject& volume = GameObject::Create("Volume");
    volume.AddComponent<BoxCollider>().SetIsTrigger(true);
    // A trigger pair needs a body on one side. The box has none, so this kinematic one makes the
    // overlap count, and it is the single body expected below.
    volume.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& enters = volume.AddComponent<Enters>();
    GameObject& box = GameObject::Create("Box");
    box.GetTransform().SetPosition({0.5f, 0, 0});
    box.AddComponent<BoxCollider>();
    GameObject& player = GameObject::Create("Player");
    player.GetTransform().SetPosition({5, 0, 0});
    auto& cc = player.AddComponent<CharacterController>();
    // Below an active parent a collider joins; below an inactive one it waits for activation.
    GameObject& shelf = GameObject::Create("Shelf");
    GameObject& held = GameObject::Create("Held");
    held.GetTransform().SetParent(&shelf.GetTransform());
    held.GetTransform().SetPosition({20, 0, 0});
    held.AddComponent<BoxCollider>();
    GameObject& stored = GameObject::Create("Stored");
    GameObject& hidden = GameObject::Create("Hidden");
    hidden.GetTransform().SetParent(&stored.GetTransform());
    hidden.GetTransform().SetPosition({-20, 0, 0});
    hidden.AddComponent<BoxCollider>();
    stored.SetActive(false);

    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::Down()));
    Physics::SetGravity({0, -1, 0});
    // The raycast and the gravity change together leave one warning, not one each.
    EXPECT_EQ(log.Count("no physics world", LogLevel::Warning), 1u);

    auto world = std::make_unique<PhysicsWorld>(runtime);
    // The volume, the box, the player's controller and the held box make four; the hidden box is
    // under an inactive parent and is left out.
    EXPECT_EQ(world->ColliderCount(), 4u);
    EXPECT_EQ(world->BodyCount(), 1u);
    EXPECT_TRUE(box.GetComponent<BoxCollider>()->InWorld());
    EXPECT_TRUE(held.GetComponent<BoxCollider>()->InWorld());
    EXPECT_FALSE(hidden.GetComponent<BoxCollider>()->InWorld());
    stored.SetActive(true);
    EXPECT_TRUE(hidden.GetComponent<BoxCollider>()->InWorld());
    EXPECT_TRUE(world->Validate());
    Frames(3);
    // The overlap lasts through all three frames but is entered once.
    EXPECT_EQ(enters.count, 1);
    EXPECT_TRUE(Physics::Raycast({0.5f, 5, 0}, Vector3::Down()));
    EXPECT_TRUE(world->Validate());

    // From here the colliders outlive their world, so they must have let go of it: the box is
    // destroyed below with no world to leave.
    world.reset();
    EXPECT_FALSE(box.GetComponent<BoxCollider>()->InWorld());
    EXPECT_FALSE(Physics::Raycast({0.5f, 5, 0}, Vector3::Down()));
    cc.Move({1, 0, 0}); // without a world it just moves
    EXPECT_EQ(player.GetTransform().Position(), Vector3(6, 0, 0));
    DestroyImmediate(box);
    Frames(2);
    EXPECT_EQ(enters.count, 1);
}
