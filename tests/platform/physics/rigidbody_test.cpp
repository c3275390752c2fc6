// Rigid bodies: gravity, forces in every mode, the explosion force, pose write-back, the step
// length from Time, compound bodies, and contact-enter messages.
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/Collision.h"
#include "tests/platform/physics/PhysicsFixture.h"

using namespace engine;
using physicstest::Body;
using physicstest::PhysicsTest;

namespace {

struct ContactLog : Component {
    std::vector<Collision>* log;
    explicit ContactLog(std::vector<Collision>& l)
        : log(&l) {}
    void OnCollisionEnter(const Collision& c) override { log->push_back(c); }
};

Rigidbody& FreeBody(GameObject& go) {
    auto& rb = *go.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    return rb;
}

} // namespace

class Bodies : public PhysicsTest {};

TEST_F(Bodies, GravityAcceleratesDynamicBodiesOnlyAndFollowsTheWorldSetting) {
    GameObject& falling = Ball("Falling", {0, 10, 0}, 0.5f, Body::Dynamic);
    GameObject& floating = Ball("Floating", {5, 10, 0}, 0.5f, Body::Dynamic);
    floating.GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject& kinematic = Ball("Kinematic", {10, 10, 0}, 0.5f, Body::Kinematic);
    Steps(60); // one second

    const Rigidbody& rb = *falling.GetComponent<Rigidbody>();
    EXPECT_NEAR(rb.Velocity().y, -9.81f, 1e-3f);
    // Semi-implicit Euler: after n steps of h the drop is g h^2 n (n + 1) / 2.
    const float h = 1.0f / 60;
    EXPECT_NEAR(falling.GetTransform().Position().y, 10 - 9.81f * h * h * 60 * 61 / 2, 1e-3f);
    EXPECT_FLOAT_EQ(floating.GetTransform().Position().y, 10);
    EXPECT_FLOAT_EQ(kinematic.GetTransform().Position().y, 10);

    Physics::SetGravity({0, 0, 0});
    EXPECT_EQ(Physics::Gravity(), Vector3(0, 0, 0));
    const float y = falling.GetTransform().Position().y;
    const float vy = rb.Velocity().y;
    Steps(10);
    EXPECT_NEAR(rb.Velocity().y, vy, 1e-4f);
    EXPECT_NEAR(falling.GetTransform().Position().y, y + vy * h * 10, 1e-3f);
}

TEST_F(Bodies, ForceModesScaleByMassAndStepAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected; // velocity after one step of a push of 10 on a body of mass 2
    };
    const float h = 1.0f / 60;
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2 * h},
        {ForceMode::Acceleration, 10.0f * h},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    float z = 0;
    for (const Case& c : cases) {
        GameObject& go = Ball("Body", {0, 0, z}, 0.5f, Body::Dynamic);
        Rigidbody& rb = FreeBody(go);
        rb.SetMass(2);
        rb.AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb.Velocity().x, c.expected, 1e-4f) << int(c.mode);
        // The force was used up by the step.
        Steps(1);
        EXPECT_NEAR(rb.Velocity().x, c.expected, 1e-4f) << int(c.mode);
        z += 5;
    }
    // A kinematic body ignores every push.
    GameObject& k = Ball("Kinematic", {0, 0, 50}, 0.5f, Body::Kinematic);
    auto& krb = *k.GetComponent<Rigidbody>();
    krb.AddForce({10, 0, 0}, ForceMode::Impulse);
    krb.AddExplosionForce(100, {0, 0, 49}, 5);
    Steps(2);
    EXPECT_EQ(k.GetTransform().Position(), Vector3(0, 0, 50));
}

TEST_F(Bodies, ForceAtAPointOffTheCentreAlsoTurnsTheBody) {
    GameObject& go = Box("Body", {0, 0, 0}, Vector3::One(), Body::Dynamic);
    Rigidbody& rb = FreeBody(go);
    rb.AddForceAtPosition({0, 0, 1}, {0.5f, 0, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(rb.Velocity().z, 1.0f, 1e-4f);
    EXPECT_GT(std::abs(rb.AngularVelocity().y), 0.1f);
    rb.SetAngularVelocity({0, 0, 0});
    rb.AddForce({0, 0, 1}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(rb.AngularVelocity().y, 0.0f, 1e-5f);
}

TEST_F(Bodies, AnExplosionPushesAwayAndFallsOffLinearlyToItsRadius) {
    const Vector3 centre{0, 0, 0};
    const float radius = 4;
    std::vector<Rigidbody*> bodies;
    for (float x : {1.0f, 2.0f, 3.0f, 5.0f}) {
        GameObject& go = Ball("Body", {x, 0, 0}, 0.25f, Body::Dynamic);
        bodies.push_back(&FreeBody(go));
    }
    for (Rigidbody* rb : bodies)
        rb->AddExplosionForce(10, centre, radius, 0, ForceMode::Impulse);
    Steps(1);
    // Impulse 10 * (1 - d / r) on a unit mass, along +x.
    const float expected[] = {7.5f, 5.0f, 2.5f, 0.0f};
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_NEAR(bodies[i]->Velocity().x, expected[i], 1e-3f) << i;
        EXPECT_NEAR(bodies[i]->Velocity().y, 0.0f, 1e-4f) << i;
    }

    // The upward modifier lowers the centre the direction is taken from: a body level with
    // the blast is lifted.
    GameObject& lifted = Ball("Lifted", {0, 0, 10}, 0.25f, Body::Dynamic);
    Rigidbody& rb = FreeBody(lifted);
    rb.AddExplosionForce(10, {0, 0, 9}, 4, 1, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_GT(rb.Velocity().y, 1.0f);
    EXPECT_GT(rb.Velocity().z, 1.0f);
}

TEST_F(Bodies, DragSlowsAndTheStepLengthFollowsTimeAndItsScale) {
    GameObject& go = Ball("Body", {0, 0, 0}, 0.5f, Body::Dynamic);
    Rigidbody& rb = FreeBody(go);
    rb.SetVelocity({1, 0, 0});
    Steps(60);
    EXPECT_NEAR(go.GetTransform().Position().x, 1.0f, 1e-3f);

    // Half the time scale: half as far per frame.
    Time::SetTimeScale(0.5f);
    Steps(60);
    EXPECT_NEAR(go.GetTransform().Position().x, 1.5f, 1e-2f);
    Time::SetTimeScale(1);

    // A shorter physics step: twice the steps, the same distance.
    Time::SetFixedDeltaTime(1.0f / 120);
    Steps(60);
    EXPECT_NEAR(go.GetTransform().Position().x, 2.5f, 1e-2f);

    rb.SetDrag(1);
    Time::SetFixedDeltaTime(1.0f / 60);
    Steps(1);
    EXPECT_NEAR(rb.Velocity().x, 1 / (1 + 1.0f / 60), 1e-4f);
}

TEST_F(Bodies, ATransformMoveTeleportsADynamicBodyKeepingItsVelocity) {
    GameObject& go = Ball("Body", {0, 0, 0}, 0.5f, Body::Dynamic);
    Rigidbody& rb = FreeBody(go);
    rb.SetVelocity({0, 0, 1});
    Steps(1);
    go.GetTransform().SetPosition({5, 0, 0});
    Steps(1);
    EXPECT_NEAR(go.GetTransform().Position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(rb.Velocity().z, 1.0f, 1e-5f);
}

TEST_F(Bodies, ChildCollidersFormOneCompoundThatFallsAsOne) {
    GameObject& root = GameObject::Create("Root");
    root.GetTransform().SetPosition({0, 3, 0});
    root.AddComponent<Rigidbody>();
    for (float x : {-1.0f, 1.0f}) {
        GameObject& part = GameObject::Create("Part", root.GetTransform());
        part.GetTransform().SetLocalPosition({x, 0, 0});
        part.AddComponent<BoxCollider>(Vector3(1, 1, 1));
    }
    GameObject& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    (void)floor;
    Steps(120);
    // Both parts rest on the floor (their centres half a unit up), still a unit either side.
    EXPECT_NEAR(root.GetTransform().Position().y, 0.5f, 0.05f);
    const Transform& left = root.GetTransform().GetChild(0);
    const Transform& right = root.GetTransform().GetChild(1);
    EXPECT_NEAR(right.Position().x - left.Position().x, 2.0f, 1e-3f);

    // A ray hits the part itself, with the root's body.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider.Get(), right.GetGameObject().GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody.Get(), root.GetComponent<Rigidbody>());
}

TEST_F(Bodies, SwitchingKinematicOnAndOffStopsAndResumesSimulation) {
    GameObject& go = Ball("Body", {0, 10, 0}, 0.5f, Body::Dynamic);
    Rigidbody& rb = *go.GetComponent<Rigidbody>();
    Steps(10);
    rb.SetIsKinematic(true);
    const float y = go.GetTransform().Position().y;
    Steps(10);
    EXPECT_FLOAT_EQ(go.GetTransform().Position().y, y);
    rb.SetIsKinematic(false);
    Steps(10);
    EXPECT_LT(go.GetTransform().Position().y, y - 0.1f);
}

class Contacts : public PhysicsTest {};

TEST_F(Contacts, ALandingBodyReportsOneContactToEachSideWithPointsAndNormals) {
    std::vector<Collision> boxLog, floorLog;
    GameObject& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    floor.AddComponent<ContactLog>(floorLog);
    GameObject& box = Box("Box", {0, 2, 0}, Vector3::One(), Body::Dynamic);
    box.AddComponent<ContactLog>(boxLog);
    Steps(120); // falls, lands and rests

    ASSERT_EQ(boxLog.size(), 1u);
    ASSERT_EQ(floorLog.size(), 1u);
    const Collision& onBox = boxLog[0];
    EXPECT_EQ(onBox.collider.Get(), floor.GetComponent<Collider>());
    EXPECT_EQ(onBox.gameObject.Get(), &floor);
    EXPECT_FALSE(onBox.rigidbody);
    ASSERT_GT(onBox.contactCount, 0);
    for (const ContactPoint& p : onBox.Contacts()) {
        EXPECT_TRUE(Approximately(p.normal, Vector3::Up(), 1e-3f)); // from the floor to the box
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        EXPECT_LE(std::abs(p.point.x), 0.51f);
        EXPECT_EQ(p.thisCollider.Get(), box.GetComponent<Collider>());
        EXPECT_EQ(p.otherCollider.Get(), floor.GetComponent<Collider>());
    }
    EXPECT_GT(onBox.relativeVelocity.y, 1.0f); // the floor approached the falling box

    const Collision& onFloor = floorLog[0];
    EXPECT_EQ(onFloor.collider.Get(), box.GetComponent<Collider>());
    EXPECT_EQ(onFloor.rigidbody.Get(), box.GetComponent<Rigidbody>());
    ASSERT_EQ(onFloor.contactCount, onBox.contactCount);
    EXPECT_TRUE(Approximately(onFloor.contacts[0].normal, Vector3::Down(), 1e-3f));
}

TEST_F(Contacts, KinematicAgainstStaticAndTriggersNeverReportContacts) {
    std::vector<Collision> contacts;
    GameObject& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    floor.AddComponent<ContactLog>(contacts);
    Box("Kinematic", {0, 0.2f, 0}, Vector3::One(), Body::Kinematic).AddComponent<ContactLog>(contacts);
    Box("Trigger", {3, 0.2f, 0}, Vector3::One(), Body::Dynamic, true).AddComponent<ContactLog>(contacts);
    Steps(30);
    EXPECT_TRUE(contacts.empty());
}

TEST_F(Contacts, AContactEndsWhenTheBodiesPartAndCanBeginAgain) {
    std::vector<Collision> contacts;
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& box = Box("Box", {0, 0.6f, 0}, Vector3::One(), Body::Dynamic);
    box.AddComponent<ContactLog>(contacts);
    Steps(60);
    ASSERT_EQ(contacts.size(), 1u);
    box.GetComponent<Rigidbody>()->SetVelocity({0, 8, 0}); // jumps and lands again
    Steps(180);
    EXPECT_EQ(contacts.size(), 2u);
}

TEST_F(Contacts, AReceiverMayDestroyTheOtherBodyInsideItsContactCallback) {
    struct Breaker : Component {
        int calls = 0;
        void OnCollisionEnter(const Collision& c) override {
            ++calls;
            DestroyImmediate(*c.gameObject);
            EXPECT_FALSE(c.collider); // the copy's handles see it go
        }
    };
    std::vector<Collision> contacts;
    GameObject& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& breaker = floor.AddComponent<Breaker>();
    // Two boxes land in the same step; the floor destroys each as it hears of it.
    for (float x : {-2.0f, 2.0f})
        Box("Box", {x, 0.6f, 0}, Vector3::One(), Body::Dynamic).AddComponent<ContactLog>(contacts);
    Steps(30);
    EXPECT_EQ(breaker.calls, 2);
    EXPECT_EQ(world.ColliderCount(), 1u);
    EXPECT_EQ(world.BodyCount(), 0u);
}

// A switched-off collider keeps the pairs it had with its neighbours: they must neither hold a
// body up nor report anything until it is back.
TEST_F(Contacts, ASwitchedOffFloorNeitherHoldsUpNorReportsTheBodyOnIt) {
    std::vector<Collision> contacts;
    GameObject& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& box = Box("Box", {0, 0.6f, 0}, Vector3::One(), Body::Dynamic);
    box.AddComponent<ContactLog>(contacts);
    Steps(120); // lands and falls asleep
    ASSERT_EQ(contacts.size(), 1u);
    floor.SetActive(false);
    box.GetComponent<Rigidbody>()->SetVelocity({0, -0.1f, 0});
    Steps(30);
    EXPECT_LT(box.GetTransform().Position().y, -0.5f);
    EXPECT_EQ(contacts.size(), 1u);
    floor.SetActive(true); // the box is inside it now: solid again, and heard again
    Steps(1);
    EXPECT_EQ(contacts.size(), 2u);
}
