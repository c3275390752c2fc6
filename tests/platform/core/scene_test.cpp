// Scene loads, survivors, finding objects and components.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneWalk.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::Trace;

namespace {

// Outlives the fixture: components still alive at teardown write to it from OnDestroy.
Trace gTraceStorage;
// Points at the same storage as the fixture's trace member, so lines from components and from
// listeners land in one list in the order they happened.
Trace* gTrace = &gTraceStorage;

struct SceneThing : Component {
    std::string tag;
    // The tag is taken by the constructor because Awake already reads it, before the caller of
    // AddComponent gets the component back.
    explicit SceneThing(std::string t)
        : tag(std::move(t)) {}
    void Awake() override { gTrace->Add(tag + ".Awake"); }
    void Start() override { gTrace->Add(tag + ".Start"); }
    void OnDestroy() override { gTrace->Add(tag + ".OnDestroy"); }
};

// Has no behaviour; it only gives the component lookups a type that nothing else in the scene has.
struct Marker : Component {};

} // namespace

// Registers two small scenes for each test: "one" with a and b, "two" with c. The registered
// functions build the objects when the scene is loaded, and the trace then shows the order of the
// callbacks.
class Scenes : public EngineTest {
protected:
    Trace& trace = gTraceStorage;
    void SetUp() override {
        // The storage is global, so lines written while an earlier test was torn down would
        // otherwise stand at the front of this test's trace.
        trace.Clear();
        SceneManager::ClearRegistry();
        SceneManager::Register("one", [] {
            GameObject::Create("a").AddComponent<SceneThing>("a");
            GameObject::Create("b").AddComponent<SceneThing>("b");
        });
        SceneManager::Register("two", [] { GameObject::Create("c").AddComponent<SceneThing>("c"); });
    }
    // The registry is reached through static calls and not through the fixture, so its entries are
    // removed here and do not carry over to other tests.
    void TearDown() override { SceneManager::ClearRegistry(); }
};

TEST_F(Scenes, LoadBuildsThenAwakensThenNotifiesThenStartsNextFrame) {
    SceneManager::AddSceneLoadedListener([&](const std::string& name) { trace.Add("loaded:" + name); });
    // Called between frames, the load is complete on return, which is why the trace can be checked
    // before any frame runs.
    SceneManager::LoadScene("one");
    EXPECT_EQ(trace.Joined(), "a.Awake b.Awake loaded:one");
    Frames(1);
    EXPECT_EQ(trace.Joined(), "a.Awake b.Awake loaded:one a.Start b.Start");
}

TEST_F(Scenes, LoadingDestroysAllButSurvivorsAndALoadDuringAFrameWaitsForItsEnd) {
    SceneManager::LoadScene("one");
    GameObject& keeper = GameObject::Create("keeper");
    GameObject& kept = GameObject::Create("kept", keeper.GetTransform());
    // Only the root is marked; the child survives through its parent.
    keeper.DontDestroyOnLoad();
    EXPECT_TRUE(kept.SurvivesSceneLoad());

    struct Loader : Component {
        void Update() override {
            SceneManager::LoadScene("two");
            gTrace->Add("asked");
        }
    };
    auto& loader = GameObject::Create("loader").AddComponent<Loader>();
    // The loader is not a survivor, so the load it asks for destroys it too. The handle shows that
    // without touching the dead component.
    Ref<Loader> ref(loader);
    // Drops the Awake lines of scene "one", leaving only what the next frame adds.
    trace.Clear();
    Frames(1); // Start, Update asks; the load runs at the end of that frame
    // "asked" stands before the OnDestroy lines, so LoadScene returned to Update with the old
    // scene intact. c.Start is absent because it waits for the next frame.
    EXPECT_EQ(trace.Joined(), "a.Start b.Start asked a.OnDestroy b.OnDestroy c.Awake");
    EXPECT_FALSE(ref);
    EXPECT_NE(GameObject::Find("kept"), nullptr);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "two");
}

TEST_F(Scenes, UnknownSceneIsLoggedAndChangesNothing) {
    SceneManager::LoadScene("one");
    SceneManager::LoadScene("nope");
    EXPECT_EQ(log.Count("\"nope\"", LogLevel::Error), 1u);
    // The name is looked up before anything is destroyed, so a failed load leaves the current
    // scene standing.
    EXPECT_NE(GameObject::Find("a"), nullptr);
}

TEST_F(Scenes, FindSkipsInactiveObjectsAndLookupsHonourTheInactiveFlag) {
    GameObject& root = GameObject::Create("root");
    GameObject& mid = GameObject::Create("mid", root.GetTransform());
    GameObject& leaf = GameObject::Create("leaf", mid.GetTransform());
    leaf.SetTag("Confetti");
    auto& marker = leaf.AddComponent<Marker>();
    EXPECT_EQ(GameObject::Find("leaf"), &leaf);
    EXPECT_EQ(GameObject::FindWithTag("Confetti"), &leaf);
    // The search upwards begins with the object itself, so leaf finds its own Transform and not
    // that of mid.
    EXPECT_EQ(leaf.GetComponentInParent<Transform>(), &leaf.GetTransform());
    // leaf keeps its own active flag but is inactive through its parent, and that is enough to
    // hide it from the searches.
    mid.SetActive(false);
    EXPECT_EQ(GameObject::Find("leaf"), nullptr);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Confetti").empty());
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &marker);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 1u);
}

namespace {
// What the tag index must answer: every active object with the tag, found by a walk.
std::vector<GameObject*> TaggedByWalk(const Runtime& runtime, std::string_view tag) {
    std::vector<GameObject*> out;
    ForEachInScene(runtime, [&](GameObject& go) {
        // Whatever lies below an inactive object is inactive in the hierarchy as well, so nothing
        // there can belong in the result.
        if (!go.ActiveInHierarchy()) return false;
        if (go.CompareTag(tag)) out.push_back(&go);
        return true;
    });
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<GameObject*> TaggedByIndex(std::string_view tag) {
    std::vector<GameObject*> out;
    GameObject::FindGameObjectsWithTag(tag, out);
    // Sorted by address so that only the contents are compared, not the order. Duplicates stay in,
    // so an object listed twice by the index still fails the comparison.
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

// Makes n0 to n5, the odd ones tagged Confetti and the even ones Water, each with a Confetti leaf:
// 9 Confetti and 3 Water at first. After each kind of change the index must give the same objects
// as a fresh walk.
TEST_F(Scenes, TagIndexMatchesAWalkThroughRetagsDeactivationsAndDestruction) {
    GameObject& root = GameObject::Create("root");
    std::vector<Ref<GameObject>> made;
    for (int i = 0; i < 6; ++i) {
        GameObject& go = GameObject::Create("n" + std::to_string(i), root.GetTransform());
        made.emplace_back(go);
        go.SetTag(i % 2 ? "Confetti" : "Water");
        GameObject::Create("leaf", go.GetTransform()).SetTag("Confetti");
    }
    const auto check = [&](const char* when) {
        // No object is given the tag "Nothing", so it covers the lookup of a tag without any
        // members.
        for (const char* tag : {"Confetti", "Water", "Untagged", "Nothing"})
            EXPECT_EQ(TaggedByIndex(tag), TaggedByWalk(runtime, tag)) << tag << " after " << when;
    };
    check("tagging");
    std::vector<GameObject*> kept{&root}; // a stale list is cleared, not appended to
    GameObject::FindGameObjectsWithTag("Water", kept);
    EXPECT_EQ(kept.size(), 3u);

    made[1]->SetTag("Water"); // moved between buckets
    made[3]->SetTag("Untagged");
    // Leaving and returning between two checks must leave exactly one entry for the object.
    made[3]->SetTag("Confetti"); // back again
    check("retagging");
    made[2]->SetActive(false);
    // Every object tagged so far is below root, so the Confetti and Water lists both become empty.
    // made[2] is also off by itself, so switching root on alone does not bring it back.
    root.SetActive(false);
    check("deactivation");
    root.SetActive(true);
    made[2]->SetActive(true);
    check("reactivation");
    Destroy(*made[0]); // its tagged leaf goes too, at the end of the frame
    // Takes effect at once, so the next check sees this object gone while made[0] is still
    // awaiting the end of the frame.
    DestroyImmediate(*made[5]);
    check("DestroyImmediate");
    Frames(1);
    check("Destroy");
    GameObject& late = GameObject::Create("late", made[4]->GetTransform());
    late.SetTag("Water");
    check("a new object");
    SceneManager::LoadScene("one");
    Frames(1);
    check("a scene load");
    // Comparing index and walk would also pass if both were wrong in the same way; this states the
    // outcome itself, since scene "one" tags nothing.
    EXPECT_TRUE(TaggedByIndex("Confetti").empty());
}
