// Transform hierarchy: world and local placement, re-parenting, sibling order, change queue.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using enginetest::EngineTest;

namespace {
// Builds small object hierarchies, moves or re-parents them through Transform, and checks the
// world and local values that follow. Expected numbers are worked out by hand and compared here
// component by component within 1e-4, since rotations leave rounding errors; the test of parents
// placed in turn also demands exact equality. The fixture's log and runtime serve the tests of
// refused parenting and of the change queue, where what was drained earlier decides what a later
// drain returns.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
} // namespace

class Transforms : public EngineTest {};

TEST_F(Transforms, ChildWorldPlacementFollowsParentTranslationRotationAndScale) {
    GameObject& parent = GameObject::Create("p");
    GameObject& child = GameObject::Create("c", parent.GetTransform());
    Transform& p = parent.GetTransform();
    Transform& c = child.GetTransform();
    p.SetPosition({10, 0, 0});
    p.SetRotation(Quaternion::Euler(0, 90, 0)); // local +z becomes world +x
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({0, 0, 1});
    // The local offset is scaled, turned, then moved: 1 along z becomes 2, points along +x, and
    // lands at 10 + 2 = 12.
    ExpectNear(c.Position(), {12, 0, 0});
    ExpectNear(c.LossyScale(), {2, 2, 2});
    c.SetPosition({10, 4, 0});
    // The new place is 4 above the parent, and the parent's scale of 2 halves that to a local y of
    // 2.
    ExpectNear(c.LocalPosition(), {0, 2, 0});
    // Moving the parent again refreshes the cached child.
    p.SetPosition({0, 0, 0});
    ExpectNear(c.Position(), {0, 4, 0});
}

// Placing under a parent reuses the last parent's inverse when the matrix is the same: a parent
// moved, or another parent, between two placements must not get the stale one.
TEST_F(Transforms, ChildrenPlacedInTurnUnderMovingAndAlternatingParentsLandWhereAsked) {
    Transform& h1 = GameObject::Create("h1").GetTransform();
    Transform& h2 = GameObject::Create("h2").GetTransform();
    h1.SetPosition({0, 0, 10});
    h2.SetPosition({5, 0, 0});
    h2.SetRotation(Quaternion::Euler(0, 90, 0));
    const Vector3 target{1, 2, 3};
    // The order covers the same parent moved in between, a switch to the other, a return, and a
    // repeat with nothing changed.
    Transform* parents[] = {&h1, &h1, &h2, &h1, &h2, &h2};
    for (int i = 0; i < 6; ++i) {
        Transform& parent = *parents[i];
        if (i == 1) h1.SetPosition({0, 4, 10}); // the same parent, moved since the last placement
        Transform& child = GameObject::Create("c", parent).GetTransform();
        child.SetPosition(target);
        ExpectNear(child.Position(), target);
        // At i = 1 the parent is at {0, 4, 10}, so the local place is {1, -2, -7}; an inverse left
        // from i = 0 would give y = 2. The comparison is exact, so SetPosition must arrive at the
        // same bits as InverseTransformPoint.
        const Vector3 expected = parent.InverseTransformPoint(target);
        EXPECT_EQ(child.LocalPosition().x, expected.x) << i;
        EXPECT_EQ(child.LocalPosition().y, expected.y) << i;
        EXPECT_EQ(child.LocalPosition().z, expected.z) << i;
    }
}

TEST_F(Transforms, SetParentKeepsWorldOrLocalPlacementAsAsked) {
    GameObject& holder = GameObject::Create("holder");
    holder.GetTransform().SetPosition({0, 0, 100});
    GameObject& a = GameObject::Create("a");
    a.GetTransform().SetPosition({1, 2, 3});
    // True keeps the world place, so the local z becomes 3 - 100 = -97.
    a.GetTransform().SetParent(&holder.GetTransform(), true);
    ExpectNear(a.GetTransform().Position(), {1, 2, 3});
    ExpectNear(a.GetTransform().LocalPosition(), {1, 2, -97});
    GameObject& b = GameObject::Create("b");
    b.GetTransform().SetPosition({1, 2, 3});
    // False keeps the local values, so the holder's 100 is added to the world z.
    b.GetTransform().SetParent(&holder.GetTransform(), false);
    ExpectNear(b.GetTransform().Position(), {1, 2, 103});
    // Parenting under a descendant is refused.
    holder.GetTransform().SetParent(&a.GetTransform());
    // The holder is already the parent of a, so accepting would close a loop. It stays a root, and
    // the refusal is the one error logged in the whole test.
    EXPECT_EQ(holder.GetTransform().Parent(), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1u);
}

TEST_F(Transforms, ParentingUnderAnInactiveObjectDeactivatesInTheHierarchy) {
    struct Counter : Component {
        int enables = 0, disables = 0;
        void OnEnable() override { ++enables; }
        void OnDisable() override { ++disables; }
    };
    GameObject& off = GameObject::Create("off");
    off.SetActive(false);
    GameObject& go = GameObject::Create("go");
    auto& counter = go.AddComponent<Counter>();
    go.GetTransform().SetParent(&off.GetTransform());
    EXPECT_FALSE(go.ActiveInHierarchy());
    // The object's own active flag was not touched; the inactive parent alone causes the disable.
    EXPECT_EQ(counter.disables, 1);
    go.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(go.ActiveInHierarchy());
    // One enable came from adding the component to an active object, the second from leaving the
    // inactive parent.
    EXPECT_EQ(counter.enables, 2);
}

TEST_F(Transforms, SiblingOrderAndFindByPath) {
    GameObject& root = GameObject::Create("root");
    for (const char* n : {"a", "b", "c"})
        GameObject::Create(n, root.GetTransform());
    Transform& r = root.GetTransform();
    // Moving the last child to the front shifts the others back: a, b, c becomes c, a, b.
    r.GetChild(2).SetSiblingIndex(0);
    EXPECT_EQ(r.GetChild(0).Name(), "c");
    EXPECT_EQ(r.GetChild(1).Name(), "a");
    EXPECT_EQ(r.Find("a")->GetSiblingIndex(), 1u);
    // After the reordering, index 1 is a, so the path to the new object is a/deep.
    GameObject::Create("deep", r.GetChild(1));
    EXPECT_NE(r.Find("a/deep"), nullptr);
    EXPECT_EQ(r.Find("b/deep"), nullptr);
}

TEST_F(Transforms, TrackedTransformsAreQueuedOncePerChangeIncludingParentMovesAndLayerChanges) {
    GameObject& parent = GameObject::Create("p");
    GameObject& child = GameObject::Create("c", parent.GetTransform());
    child.GetTransform().SetChangeTracking(true);
    std::vector<Ref<Transform>> changed;
    runtime.DrainChangedTransforms(changed);
    // Switching tracking on queues the transform once, before anything has moved; this drain
    // clears that entry so that later counts start from nothing.
    EXPECT_EQ(changed.size(), 1u);
    changed.clear();
    runtime.DrainChangedTransforms(changed);
    EXPECT_TRUE(changed.empty());
    parent.GetTransform().SetPosition({1, 0, 0});
    parent.GetTransform().SetPosition({2, 0, 0});
    runtime.DrainChangedTransforms(changed);
    // Two parent moves give one entry, for the child: the parent moved too but is not tracked.
    ASSERT_EQ(changed.size(), 1u);
    // The entry is a handle, not a stored pose, so it reads the position after the second move.
    ExpectNear(changed[0]->Position(), {2, 0, 0});
    changed.clear();
    // No placement changes here; the layer alone must queue the transform.
    child.SetLayer(15);
    runtime.DrainChangedTransforms(changed);
    EXPECT_EQ(changed.size(), 1u);
}

TEST_F(Transforms, RectTransformRectFromAnchorsPivotAndSize) {
    GameObject& ui = GameObject::CreateUI("panel");
    auto* rt = dynamic_cast<RectTransform*>(&ui.GetTransform());
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(typeid(*rt), typeid(RectTransform));
    // Stretched horizontally, 100 high, pinned to the top, pivot at its top centre.
    rt->SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-40, 100});
    // Width is the anchor span plus the size: 1080 - 40 = 1040, and half of it left of centre
    // gives x = 540 - 520 = 20. The top edge is 1920 - 20 = 1900, so y, the lower edge, is 1800.
    const Rect r = rt->ComputeRect(Rect(0, 0, 1080, 1920));
    EXPECT_FLOAT_EQ(r.x, 20);
    EXPECT_FLOAT_EQ(r.width, 1040);
    EXPECT_FLOAT_EQ(r.y, 1800);
    EXPECT_FLOAT_EQ(r.height, 100);
}
