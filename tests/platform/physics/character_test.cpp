// The capsule character controller: standing, sliding along walls, slopes, steps, hit reports,
// the enabled flag, triggers, and safety when a hit receiver destroys the controller.
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/CharacterController.h"
#include "tests/platform/physics/PhysicsFixture.h"

using namespace engine;
using physicstest::Body;
using physicstest::PhysicsTest;

namespace {

// Appends each reported hit to a list that the fixture owns, so the records outlive this component
// and its object.
struct HitLog : Component {
    std::vector<ControllerColliderHit>* hits;
    bool destroyOnHit = false;
    explicit HitLog(std::vector<ControllerColliderHit>& h)
        : hits(&h) {}
    void OnControllerColliderHit(const ControllerColliderHit& hit) override {
        hits->push_back(hit);
        // The hit is stored before this line because the call destroys the object that owns this
        // component; no member may be touched afterwards.
        if (destroyOnHit) DestroyImmediate(GetGameObject());
    }
};

// Counts enter messages on the object that carries it, so a trigger and its visitor can each be
// checked with their own instance.
struct TriggerCount : Component {
    int enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
};

} // namespace

// Every test starts on the same floor, builds a player and drives it either with Walk or with
// direct Move calls. Reports from all players of a test collect in one list.
class Controller : public PhysicsTest {
protected:
    // The floor is 1 thick and centred at y = -0.5, which puts its top face at y = 0; the heights
    // expected below are measured from there.
    Controller() { Box("Floor", {0, -0.5f, 0}, {60, 1, 60}); }

    /// A controller of radius 0.5 and height 2 standing with its centre at `position`.
    CharacterController& Player(Vector3 position = {0, 1.02f, 0}) {
        // With a half height of 1, the default centre at y = 1.02 leaves the feet 0.02 above the
        // floor, so a player does not start inside it.
        GameObject& go = GameObject::Create("Player");
        go.GetTransform().SetPosition(position);
        auto& cc = go.AddComponent<CharacterController>();
        go.AddComponent<HitLog>(hits);
        return cc;
    }

    /// `frames` moves of `perFrame`, one per frame, each with a little gravity.
    void Walk(CharacterController& cc, Vector3 perFrame, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The vector is a distance per frame, not a speed: 80 frames of 0.1 ask for 8 units.
            // The small downward part keeps pressing the capsule onto the ground, without which
            // the Below flag would be lost on level floor.
            lastFlags = cc.Move(perFrame + Vector3(0, -0.05f, 0));
            // Running the frame after each move gives the physics step a chance to send trigger
            // messages for the new position.
            Frames(1);
        }
    }

    /// A slab whose top face rises from the floor at x = 2 towards +x at `degrees`.
    GameObject& Ramp(float degrees) {
        Quaternion q = Quaternion::Euler(0, 0, degrees);
        // Picks the sign by testing the result, so the slab's normal leans towards -x, facing the
        // player, whichever way a positive angle turns.
        if ((q * Vector3::Up()).x > 0) q = Quaternion::Euler(0, 0, -degrees);
        Vector3 along = q * Vector3::Right();
        if (along.y < 0) along = -along;
        const Vector3 normal = q * Vector3::Up();
        // Places the lower edge of the top face at (2, 0, 0): half the length up the slope, then
        // half the thickness down from the face. At 30 degrees the centre is about (10.9, 4.6, 0).
        GameObject& ramp = Box("Ramp", Vector3(2, 0, 0) + along * 10 - normal * 0.5f, {20, 1, 20});
        ramp.GetTransform().SetRotation(q);
        return ramp;
    }

    std::vector<ControllerColliderHit> hits;
    CollisionFlags lastFlags = CollisionFlags::None;
};

TEST_F(Controller, FallsOntoTheFloorStandsThereAndReportsTheGround) {
    CharacterController& cc = Player({0, 3, 0});
    // Thirty moves of 0.2 ask for 6 units where about 2 are free, so the later ones start on the
    // floor and are stopped at once. No frame runs between them: a move takes effect immediately.
    for (int i = 0; i < 30; ++i)
        cc.Move({0, -0.2f, 0});
    const Vector3 p = cc.GetTransform().Position();
    EXPECT_NEAR(p.y, 1.0f + cc.SkinWidth(), 5e-3f);
    EXPECT_TRUE(cc.IsGrounded());
    EXPECT_EQ(cc.GetCollisionFlags(), CollisionFlags::Below);

    ASSERT_FALSE(hits.empty());
    const ControllerColliderHit& hit = hits.back();
    EXPECT_EQ(hit.gameObject->Name(), "Floor");
    EXPECT_EQ(hit.controller.Get(), &cc);
    EXPECT_TRUE(Approximately(hit.normal, Vector3::Up(), 1e-3f));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-2f);
    EXPECT_TRUE(Approximately(hit.moveDirection, Vector3::Down(), 1e-5f));
    // The last report comes from a move that was blocked, so it covers less than the 0.2
    // requested.
    EXPECT_LT(hit.moveLength, 0.2f);
    // The landing move itself travelled the rest of the way before touching.
    bool landed = false;
    for (const auto& h : hits)
        landed |= h.moveLength > 0.05f;
    EXPECT_TRUE(landed);

    // A move with no downward part leaves the ground.
    EXPECT_EQ(cc.Move({0, 0.5f, 0}), CollisionFlags::None);
    EXPECT_FALSE(cc.IsGrounded());
}

TEST_F(Controller, SlidesAlongAWallItRunsInto) {
    Box("Wall", {2.5f, 1, 0}, {1, 4, 60});
    CharacterController& cc = Player();
    Walk(cc, {0.1f, 0, 0.1f}, 50);
    const Vector3 p = cc.GetTransform().Position();
    // The wall's near face is at x = 2; the capsule stops its radius and its skin width short of
    // that, though 5 units were asked for.
    EXPECT_NEAR(p.x, 2 - 0.5f - cc.SkinWidth(), 0.02f);
    EXPECT_NEAR(p.z, 5.0f, 0.1f); // the wall takes nothing from the motion along it
    EXPECT_TRUE(HasFlag(lastFlags, CollisionFlags::Sides));
    EXPECT_TRUE(HasFlag(lastFlags, CollisionFlags::Below));
    bool wall = false;
    // Floor contacts are in the same list, so the wall's reports have to be picked out by name.
    for (const auto& h : hits)
        if (h.gameObject && h.gameObject->Name() == "Wall") {
            wall = true;
            EXPECT_TRUE(Approximately(h.normal, {-1, 0, 0}, 1e-3f));
        }
    EXPECT_TRUE(wall);
}

TEST_F(Controller, WalksIntoACornerWithoutPassingEitherWall) {
    Box("WallX", {2.5f, 1, 0}, {1, 4, 60});
    Box("WallZ", {0, 1, 2.5f}, {60, 4, 1});
    CharacterController& cc = Player();
    // Asks for 6 units on both axes while both faces are at 2. Sliding off one wall must not push
    // the capsule through the other, nor lift it.
    Walk(cc, {0.1f, 0, 0.1f}, 60);
    const Vector3 p = cc.GetTransform().Position();
    EXPECT_NEAR(p.x, 1.5f, 0.03f);
    EXPECT_NEAR(p.z, 1.5f, 0.03f);
    EXPECT_NEAR(p.y, 1.0f, 0.03f);
}

TEST_F(Controller, ClimbsSlopesUpToTheLimitAndRefusesSteeperOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case c : {Case{20, true}, Case{40, true}, Case{50, false}, Case{70, false}}) {
        GameObject& ramp = Ramp(c.degrees);
        CharacterController& cc = Player();
        // The four angles lie on both sides of 45, so the expectations in the table hold just for
        // this limit.
        ASSERT_EQ(cc.SlopeLimit(), 45.0f);
        Walk(cc, {0.1f, 0, 0}, 80); // 8 units towards the slope, which starts 2 units ahead
        const Vector3 p = cc.GetTransform().Position();
        if (c.climbs) {
            EXPECT_GT(p.y, 2.5f) << c.degrees;
            EXPECT_GT(p.x, 4.0f) << c.degrees;
        } else {
            EXPECT_LT(p.y, 1.0f + cc.StepOffset()) << c.degrees;
            EXPECT_LT(p.x, 2.0f) << c.degrees;
        }
        EXPECT_TRUE(cc.IsGrounded()) << c.degrees;
        // Both objects go at once, so the next angle starts with a bare floor and a new player.
        DestroyImmediate(ramp);
        DestroyImmediate(cc.GetGameObject());
    }
}

TEST_F(Controller, StepsOntoLedgesUpToTheStepOffset) {
    for (const float height : {0.2f, 0.5f}) {
        // The ledge covers x from 2 to 6 and its top is at `height`. Forty moves ask for 4 units,
        // enough to stand well onto it if the step is taken.
        GameObject& ledge = Box("Ledge", {4, height / 2, 0}, {4, height, 10});
        CharacterController& cc = Player();
        Walk(cc, {0.1f, 0, 0}, 40);
        const Vector3 p = cc.GetTransform().Position();
        if (height < cc.StepOffset()) {
            EXPECT_NEAR(p.y, 1.0f + height, 0.03f) << height;
            EXPECT_GT(p.x, 3.0f) << height;
        } else {
            EXPECT_NEAR(p.y, 1.0f, 0.03f) << height;
            EXPECT_NEAR(p.x, 1.5f, 0.03f) << height;
        }
        DestroyImmediate(ledge);
        DestroyImmediate(cc.GetGameObject());
    }
}

TEST_F(Controller, ReportsTheBodyOfWhatItTouchesAndCollidesWithDynamicBodies) {
    GameObject& crate = Box("Crate", {2.5f, 0.5f, 0}, Vector3::One(), Body::Dynamic);
    CharacterController& cc = Player();
    Steps(10); // the crate settles
    hits.clear();
    // One move without gravity, so the first hit is the crate's side and not the floor.
    cc.Move({2, 0, 0});
    EXPECT_NEAR(cc.GetTransform().Position().x, 1.5f - cc.SkinWidth(), 0.02f);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].rigidbody.Get(), crate.GetComponent<Rigidbody>());
    EXPECT_TRUE(Approximately(hits[0].moveDirection, {1, 0, 0}, 1e-5f));
}

TEST_F(Controller, ADisabledControllerIsFrozen) {
    CharacterController& cc = Player();
    cc.SetEnabled(false);
    EXPECT_EQ(cc.Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(cc.GetTransform().Position(), Vector3(0, 1.02f, 0));
    EXPECT_TRUE(hits.empty());
    cc.SetEnabled(true);
    cc.Move({1, 0, 0});
    EXPECT_NEAR(cc.GetTransform().Position().x, 1.0f, 1e-5f);
}

TEST_F(Controller, PushesItselfOutOfWhatMovedIntoIt) {
    CharacterController& cc = Player({0, 0.8f, 0}); // 0.2 into the floor
    // The move itself points further down, so ending above the start shows that the overlap was
    // resolved.
    cc.Move({0, -0.01f, 0});
    EXPECT_NEAR(cc.GetTransform().Position().y, 1.0f + cc.SkinWidth(), 0.02f);
    EXPECT_TRUE(cc.IsGrounded());
}

TEST_F(Controller, TriggersSeeTheControllerAsABody) {
    GameObject& zone = Box("Zone", {3, 1, 0}, {1, 2, 1}, Body::None, true);
    auto& zoneCount = zone.AddComponent<TriggerCount>();
    CharacterController& cc = Player();
    auto& playerCount = cc.GetGameObject().AddComponent<TriggerCount>();
    Walk(cc, {0.1f, 0, 0}, 40);
    EXPECT_EQ(zoneCount.enters, 1);
    EXPECT_EQ(playerCount.enters, 1);
    EXPECT_GT(cc.GetTransform().Position().x, 3.5f); // a trigger never blocks
    // Rays see the capsule too, unless they start inside it.
    RaycastHit hit;
    // By now the player is near x = 4, past the zone's far side at 3.5, so these vertical rays
    // cannot meet the trigger.
    ASSERT_TRUE(Physics::Raycast(cc.GetTransform().Position() + Vector3(0, 5, 0), Vector3::Down(), hit));
    EXPECT_EQ(hit.collider.Get(), &cc);
    ASSERT_TRUE(Physics::Raycast(cc.GetTransform().Position(), Vector3::Down(), hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Floor");
}

TEST_F(Controller, AHitReceiverMayDestroyTheController) {
    CharacterController& cc = Player({0, 1.5f, 0});
    // The first report destroys the player while Move is still running.
    cc.GetGameObject().GetComponent<HitLog>()->destroyOnHit = true;
    Box("Wall", {1.2f, 1, 0}, {1, 4, 4});
    // Taken before the move, since `cc` refers to a destroyed object afterwards and must not be
    // used; the handle can still be tested.
    const Ref<CharacterController> ref(cc);
    (void)cc.Move({1, -1, 0}); // touches the wall and the floor
    EXPECT_FALSE(ref);
    // The wall is 0.2 away and the floor 0.5, so the wall is reported first; the floor contact
    // must then go unreported.
    EXPECT_EQ(hits.size(), 1u);
    Steps(2);
    EXPECT_EQ(log.CountLevel(LogLevel::Exception), 0u);
}
