// Queries: ray casts (first and all hits), overlap spheres and boxes, with masks, maximum
// distances and the trigger choice; scaled and mesh colliders; bad mesh data.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Mesh.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Renderer.h"
#include "tests/platform/physics/PhysicsFixture.h"

using namespace engine;
using physicstest::Body;
using physicstest::PhysicsTest;

namespace {

// Compares object addresses, not names, and skips handles that are empty. The order of the results
// does not matter.
bool Contains(const std::vector<Ref<Collider>>& results, const GameObject& go) {
    return std::any_of(results.begin(), results.end(),
                       [&](const Ref<Collider>& c) { return c && &c->GetGameObject() == &go; });
}

} // namespace

// Row is called by the tests that need it and not by a constructor, so the others begin with an
// empty world. Until then the three pointers are null.
class Queries : public PhysicsTest {
protected:
    // Along +x from the origin: a trigger at 2, a box on layer 9 at 5, a box on layer 10 at 8.
    GameObject* trigger = nullptr;
    GameObject* near = nullptr;
    GameObject* far = nullptr;
    void Row() {
        // Unit cubes have their near faces half a unit before their centres: the ray meets them at
        // 1.5, 4.5 and 7.5.
        trigger = &Box("Trigger", {2, 0, 0}, Vector3::One(), Body::None, true);
        near = &Box("Near", {5, 0, 0}, Vector3::One(), Body::None, false, 9);
        far = &Box("Far", {8, 0, 0}, Vector3::One(), Body::None, false, 10);
    }
};

TEST_F(Queries, ARayReportsTheNearestHitWithPointNormalAndDistance) {
    Row();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, Mathf::Infinity, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Near");
    // The box is centred at 5 with a half size of 0.5, so the distance is 5 - 0.5 = 4.5, and the
    // normal points back along the ray.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_TRUE(Approximately(hit.point, {4.5f, 0, 0}, 1e-3f));
    EXPECT_TRUE(Approximately(hit.normal, {-1, 0, 0}, 1e-3f));
    EXPECT_EQ(hit.GetTransform(), &near->GetTransform());
    // Near was built without a Rigidbody, so the hit has a collider but no body.
    EXPECT_FALSE(hit.rigidbody);
}

TEST_F(Queries, MasksDistancesAndTheTriggerChoiceSelectWhatARaySees) {
    Row();
    struct Case {
        const char* name;
        float maxDistance;
        std::uint32_t mask;
        QueryTriggerInteraction triggers;
        const char* expected; // nullptr: no hit
    };
    // The two length cases lie on either side of Near's face at 4.5: 4 falls short and 4.6 reaches
    // it. Their mask selects layer 9 alone, so neither the trigger nor Far can answer instead.
    const Case cases[] = {
        {"triggers collide", 100, Physics::AllLayers, QueryTriggerInteraction::Collide, "Trigger"},
        {"triggers ignored", 100, Physics::AllLayers, QueryTriggerInteraction::Ignore, "Near"},
        {"global default sees triggers", 100, Physics::AllLayers, QueryTriggerInteraction::UseGlobal,
         "Trigger"},
        {"mask skips the near layer", 100, 1u << 10, QueryTriggerInteraction::Ignore, "Far"},
        {"too short", 4, 1u << 9, QueryTriggerInteraction::Ignore, nullptr},
        {"just long enough", 4.6f, 1u << 9, QueryTriggerInteraction::Ignore, "Near"},
        {"no layer", 100, 0, QueryTriggerInteraction::Collide, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, c.maxDistance, c.mask, c.triggers);
        EXPECT_EQ(found, c.expected != nullptr) << c.name;
        // A wrong `found` has already been reported by an expectation that does not stop the test,
        // so this guard keeps an empty hit or a null name from being read.
        if (found && c.expected) {
            EXPECT_EQ(hit.collider->GetGameObject().Name(), c.expected) << c.name;
        }
    }
    // Changes what the default trigger choice means: the same plain cast that would have met the
    // trigger at 1.5 now passes on to Near.
    Physics::SetQueriesHitTriggers(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Near");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0})); // no direction
}

TEST_F(Queries, RaycastAllListsEveryColliderOnceNearestFirst) {
    Row();
    // A mesh plane crossed by the ray counts once too.
    GameObject& plane = GameObject::Create("Plane");
    plane.GetTransform().SetPosition({10, 0, 0});
    // Turned by 90 degrees about z, the flat plane stands across the ray at x = 10 instead of
    // lying along it.
    plane.GetTransform().SetEulerAngles({0, 0, 90});
    plane.AddComponent<MeshCollider>(Mesh::CreatePlane());

    const auto hits =
        Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, Physics::AllLayers, QueryTriggerInteraction::Collide);
    // Three boxes and the plane make four; a second entry for another triangle of the plane would
    // show up here.
    ASSERT_EQ(hits.size(), 4u);
    const char* order[] = {"Trigger", "Near", "Far", "Plane"};
    for (std::size_t i = 0; i < hits.size(); ++i)
        EXPECT_EQ(hits[i].collider->GetGameObject().Name(), order[i]);
    EXPECT_NEAR(hits[3].distance, 10.0f, 1e-3f);

    std::vector<RaycastHit> reused;
    // The form that fills a caller's list returns the number of hits. Layer 9 and a length of 6
    // leave only Near, whose face is at 4.5.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, reused, 6, 1u << 9), 1u);
    EXPECT_EQ(reused[0].collider->GetGameObject().Name(), "Near");
}

TEST_F(Queries, ARayStartingInsideAColliderDoesNotHitIt) {
    // The ray starts at the centre of this box and leaves through its face at x = 1; neither the
    // start nor the exit counts as a hit.
    Box("Around", {0, 0, 0}, {2, 2, 2});
    Box("Ahead", {5, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Ahead");
}

TEST_F(Queries, OverlapSphereAndBoxFindWhatTheyTouchOnTheirLayers) {
    GameObject& a = Box("A", {0, 0, 0}, Vector3::One(), Body::None, false, 3);
    GameObject& b = Ball("B", {2, 0, 0}, 0.5f, Body::Dynamic);
    b.GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject& t = Box("T", {0, 2, 0}, Vector3::One(), Body::None, true);
    GameObject& distant = Box("Far", {20, 0, 0});

    // The sphere's centre is 0.5 from A's nearest face and about 1.12 from T's nearest edge, both
    // below 1.5. B's centre is also about 1.12 away, well within 1.5 plus its own radius.
    auto all =
        Physics::OverlapSphere({1, 0.5f, 0}, 1.5f, Physics::AllLayers, QueryTriggerInteraction::Collide);
    EXPECT_TRUE(Contains(all, a));
    EXPECT_TRUE(Contains(all, b));
    EXPECT_TRUE(Contains(all, t));
    EXPECT_FALSE(Contains(all, distant));
    EXPECT_EQ(all.size(), 3u);

    auto solid =
        Physics::OverlapSphere({1, 0.5f, 0}, 1.5f, Physics::AllLayers, QueryTriggerInteraction::Ignore);
    EXPECT_EQ(solid.size(), 2u);
    // A is the one object on layer 3; B and T stay on layer 0.
    auto layer3 = Physics::OverlapSphere({1, 0.5f, 0}, 1.5f, 1u << 3);
    ASSERT_EQ(layer3.size(), 1u);
    EXPECT_TRUE(Contains(layer3, a));

    // A box fully inside another collider overlaps it; a thin box reaches B only while its
    // long axis points at B.
    EXPECT_TRUE(Contains(Physics::OverlapBox({0, 0, 0}, {0.1f, 0.1f, 0.1f}), a));
    // The sizes are half extents: from z = 2 the box reaches back to 0.3, past B's surface at 0.5.
    // As a full length, 1.7 would end at 1.15 and miss.
    EXPECT_TRUE(Contains(Physics::OverlapBox({2, 0, 2}, {0.1f, 0.1f, 1.7f}), b));
    // After the quarter turn the long axis lies along x and the box stays near z = 2, far from B.
    EXPECT_FALSE(
        Contains(Physics::OverlapBox({2, 0, 2}, {0.1f, 0.1f, 1.7f}, Quaternion::Euler(0, 90, 0)), b));

    // The list starts with ten empty handles, and the returned count must not include them.
    std::vector<Ref<Collider>> reused(10);
    EXPECT_EQ(Physics::OverlapSphere({20, 0, 0}, 0.1f, reused), 1u);
}

TEST_F(Queries, QueriesSeeChangesMadeSinceTheLastStep) {
    GameObject& box = Box("Box", {0, 0, 0});
    // The step lets the world take in the box at its first position, so the move that follows
    // makes that state out of date. No further step runs before the queries.
    Steps(1);
    box.GetTransform().SetPosition({10, 0, 0});
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.2f).empty());
    EXPECT_EQ(Physics::OverlapSphere({10, 0, 0}, 0.2f).size(), 1u);

    // A collider added this frame, resized at once, is found with its new size.
    GameObject& fresh = Box("Fresh", {0, 0, 20});
    fresh.GetComponent<BoxCollider>()->SetSize({4, 4, 4});
    // With its first size of 1 the box would end at z = 20.5; with 4 it ends at 22. The probe
    // covers 21.7 to 21.9 and can therefore only meet the new size.
    EXPECT_TRUE(Contains(Physics::OverlapSphere({0, 0, 21.8f}, 0.1f), fresh));
    EXPECT_EQ(fresh.GetComponent<Collider>()->GetBounds().Size(), Vector3(4, 4, 4));

    // A destroyed collider is gone from queries.
    DestroyImmediate(box);
    EXPECT_TRUE(Physics::OverlapSphere({10, 0, 0}, 0.2f).empty());
}

TEST_F(Queries, CollidersScaleWithTheirTransformsLossyScale) {
    GameObject& parent = GameObject::Create("Parent");
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& child = GameObject::Create("Child", parent.GetTransform());
    child.GetTransform().SetLocalScale({1, 3, 1});
    auto& box = child.AddComponent<BoxCollider>();
    box.SetCenter({0, 0.5f, 0}); // scaled too: 3 units up
    // The scales multiply to (2, 6, 2), so the local centre of 0.5 becomes 3 and the unit box
    // spans y from 0 to 6.
    EXPECT_TRUE(Approximately(box.GetBounds().center, {0, 3, 0}, 1e-4f));
    EXPECT_TRUE(Approximately(box.GetBounds().Size(), {2, 6, 2}, 1e-4f));

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit));
    EXPECT_NEAR(hit.point.y, 6.0f, 1e-3f);

    // A later scale change is picked up too.
    parent.GetTransform().SetLocalScale({1, 1, 1});
    // The combined scale is now (1, 3, 1), so the top drops from 6 to 3, again without a step in
    // between.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit));
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);

    GameObject& capsule = GameObject::Create("Capsule");
    capsule.GetTransform().SetPosition({10, 0, 0});
    // Unequal scales separate the two rules: height 4 times 1 puts the top at y = 2, while radius
    // 0.5 times 2 gives 1.
    capsule.GetTransform().SetLocalScale({2, 1, 1});
    capsule.AddComponent<CapsuleCollider>(0.5f, 4.0f);
    ASSERT_TRUE(Physics::Raycast({10, 10, 0}, Vector3::Down(), hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f); // height follows y
    ASSERT_TRUE(Physics::Raycast({10, 0, 10}, Vector3::Back(), hit));
    EXPECT_NEAR(hit.point.z, 1.0f, 1e-3f); // radius follows the larger of x and z
}

TEST_F(Queries, MeshCollidersTakeTheMeshFilterAndRejectBadTrianglesWithAnError) {
    GameObject& go = GameObject::Create("Enemy");
    go.AddComponent<MeshFilter>(Mesh::CreateBox({2, 2, 2}));
    // Added without a mesh of its own, so it uses the filter's box, whose top is at y = 1.
    go.AddComponent<MeshCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::Down(), hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_EQ(&hit.collider->GetGameObject(), &go);

    auto broken = std::make_shared<Mesh>();
    broken->name = "broken";
    broken->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Index 7 is past the three vertices. As this is the mesh's only triangle, rejecting it leaves
    // nothing to collide with.
    broken->indices = {0, 1, 7};
    GameObject& bad = GameObject::Create("Bad");
    bad.GetTransform().SetPosition({10, 0, 0});
    bad.AddComponent<MeshCollider>(broken);
    // The ray passes through local (0.2, 0.2), inside the triangle the three vertices would form,
    // so the miss is due to the rejected index and not to the aim.
    EXPECT_FALSE(Physics::Raycast({10.2f, 5, 0.2f}, Vector3::Down()));
    EXPECT_EQ(log.Count("out of range", LogLevel::Error), 1u);
    EXPECT_EQ(log.Count("\"Bad\"", LogLevel::Error), 2u); // the bad triangle, then no triangles left

    GameObject& empty = GameObject::Create("Empty");
    empty.AddComponent<MeshCollider>();
    // Two steps with one expected message: the error must not be repeated each frame.
    Steps(2);
    EXPECT_EQ(log.Count("no mesh", LogLevel::Error), 1u);

    // Fixing the mesh brings the collider in.
    broken->indices = {0, 1, 2};
    broken->MarkChanged();
    bad.GetComponent<MeshCollider>()->SetSharedMesh(broken);
    EXPECT_TRUE(Physics::Raycast({10.2f, 5, 0.2f}, Vector3::Down()));
}

// Colliders of one mesh share its Bullet shape; a mesh made later (often where a freed one was)
// gets its own, and one changed in place is rebuilt.
TEST_F(Queries, CollidersOfOneMeshShareItsShapeAndANewMeshGetsItsOwn) {
    {
        // The inner scope drops this handle after the colliders are gone, so the mesh can be freed
        // before the next one is made.
        auto mesh = Mesh::CreateBox({2, 2, 2});
        for (int i = 0; i < 3; ++i) {
            GameObject& go = GameObject::Create("Part" + std::to_string(i));
            go.GetTransform().SetPosition({10.0f * float(i), 0, 0});
            go.AddComponent<MeshCollider>(mesh);
        }
        for (int i = 0; i < 3; ++i) {
            RaycastHit hit;
            // The parts stand 10 apart, so each ray tests one collider; sharing a shape must not
            // mix up their positions.
            ASSERT_TRUE(Physics::Raycast({10.0f * float(i), 5, 0}, Vector3::Down(), hit));
            EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
        }
        for (int i = 0; i < 3; ++i)
            Destroy(*GameObject::Find("Part" + std::to_string(i)));
        // Destroy is deferred, so a frame has to run before the three parts are really gone.
        Steps(1);
    }
    auto bigger = Mesh::CreateBox({4, 4, 4});
    GameObject& go = GameObject::Create("Bigger");
    auto& collider = go.AddComponent<MeshCollider>(bigger);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::Down(), hit));
    // The top of a box of 4 is at y = 2. A shape left over from the first mesh would give 1.
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);

    for (Vector3& v : bigger->vertices)
        v = v * 2.0f;
    // The mesh object is the same one as before, so it is marked as changed before being set
    // again. Doubled vertices move the top from 2 to 4.
    bigger->MarkChanged();
    collider.SetSharedMesh(bigger);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit));
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
}
