// Destroy / DestroyImmediate, weak handles, and safety inside callbacks.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::Trace;

namespace {

// Writes its teardown callbacks into a trace it does not own, so the trace must outlive the
// component, even when a runtime destroys it on shutdown.
struct Named : Component {
    Trace* trace;
    std::string tag;
    Named(Trace& t, std::string n)
        : trace(&t)
        , tag(std::move(n)) {}
    void OnDisable() override { trace->Add(tag + ".OnDisable"); }
    void OnDestroy() override { trace->Add(tag + ".OnDestroy"); }
};

// Destroys its own object from inside Update, by either route, and then writes to a field of its
// own.
struct SelfDestroyer : Component {
    bool immediate = false;
    int after = 0;
    void Update() override {
        if (immediate)
            DestroyImmediate(GetGameObject());
        else
            Destroy(GetGameObject());
        ++after; // still safe: memory lives until the end of the frame
    }
};

// A handle has to stay copyable byte by byte; giving it reference counting or a registering copy
// constructor would stop the build here.
static_assert(std::is_trivially_copyable_v<Ref<GameObject>>);

} // namespace

class Destruction : public EngineTest {};

TEST_F(Destruction, DestroyWaitsForTheEndOfTheFrameAndRunsOnDestroyChildrenFirst) {
    Trace& t = trace;
    GameObject& parent = GameObject::Create("p");
    GameObject& child = GameObject::Create("c", parent.GetTransform());
    parent.AddComponent<Named>(t, "p");
    child.AddComponent<Named>(t, "c");
    Ref<GameObject> p(parent), c(child);
    Destroy(parent);
    // Destroy only schedules: until the frame ends the handle still resolves and no callback has
    // run.
    EXPECT_TRUE(p);
    EXPECT_TRUE(t.lines.empty());
    Frames(1);
    EXPECT_FALSE(p);
    EXPECT_FALSE(c);
    // The two passes run in opposite orders: OnDisable goes from the parent down, OnDestroy from
    // the child up, so a parent's OnDestroy comes after its children's.
    EXPECT_EQ(t.Joined(), "p.OnDisable c.OnDisable c.OnDestroy p.OnDestroy");
    EXPECT_EQ(runtime.Roots().size(), 0u);
}

TEST_F(Destruction, DestroyImmediateDetachesFromTheParentAtOnce) {
    GameObject& parent = GameObject::Create("p");
    GameObject& a = GameObject::Create("a", parent.GetTransform());
    GameObject::Create("b", parent.GetTransform());
    Ref<GameObject> ra(a);
    DestroyImmediate(a);
    EXPECT_FALSE(ra);
    // The child list closes up at once: "b" moves from index 1 to 0 with no frame in between.
    ASSERT_EQ(parent.GetTransform().ChildCount(), 1u);
    EXPECT_EQ(parent.GetTransform().GetChild(0).Name(), "b");
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(Destruction, ObjectsCanDestroyThemselvesInsideTheirOwnUpdate) {
    for (bool immediate : {false, true}) {
        GameObject& go = GameObject::Create("self");
        go.AddComponent<SelfDestroyer>().immediate = immediate;
        Ref<GameObject> ref(go);
        // With Destroy the object dies at the end of this frame; with DestroyImmediate it is
        // already dead when Update returns, and the frame must still finish.
        Frames(1);
        EXPECT_FALSE(ref) << "immediate=" << immediate;
    }
}

TEST_F(Destruction, DestroyingAComponentLeavesTheObject) {
    Trace& t = trace;
    GameObject& go = GameObject::Create("o");
    auto& n = go.AddComponent<Named>(t, "n");
    Ref<Named> rn(n);
    DestroyImmediate(n);
    EXPECT_FALSE(rn);
    EXPECT_EQ(go.GetComponent<Named>(), nullptr);
    EXPECT_EQ(t.Joined(), "n.OnDisable n.OnDestroy");
    // A Transform cannot be removed by itself: the request logs one error and the object stays
    // alive.
    DestroyImmediate(go.GetTransform());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1u);
    EXPECT_TRUE(go.IsAlive());
}

TEST_F(Destruction, StaleHandleNeverFindsAReusedSlot) {
    GameObject& a = GameObject::Create("a");
    Ref<GameObject> stale(a);
    DestroyImmediate(a);
    Frames(1); // frees the memory, the slot can be reused
    GameObject& b = GameObject::Create("b");
    EXPECT_FALSE(stale);
    // Ids must differ even if "b" takes over the slot of "a"; otherwise the old handle would
    // resolve to the new object.
    EXPECT_NE(stale.Id(), Ref<GameObject>(b).Id());
}

TEST_F(Destruction, NeverAwokenComponentsGetNoOnDestroy) {
    Trace& t = trace;
    GameObject& go = GameObject::Create("o");
    // Deactivated before the component is added, so Awake never runs, and teardown then skips both
    // OnDisable and OnDestroy.
    go.SetActive(false);
    go.AddComponent<Named>(t, "n");
    DestroyImmediate(go);
    EXPECT_TRUE(t.lines.empty());
}

TEST_F(Destruction, RuntimeShutdownDestroysEverythingInOrder) {
    Trace& t = trace;
    {
        // While it lives, the inner runtime is the current one and receives the object; the
        // closing brace destroys it along with "x", and the fixture's runtime becomes current
        // again.
        Runtime inner;
        GameObject::Create("x").AddComponent<Named>(t, "x");
    }
    EXPECT_EQ(t.Joined(), "x.OnDisable x.OnDestroy");
    EXPECT_EQ(&Runtime::Current(), &runtime);
}
