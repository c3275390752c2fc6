// Element pools: pools found among the templates, hand-out and return steps in their order,
// random reuse, holders, scene loads and failures.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "framework/PoolsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "tests/framework/FrameworkTest.h"

using namespace engine;
using frameworktest::FrameworkTest;
using Torvane::Pool::PoolableElement;
using Torvane::Pool::PoolsManager;

namespace {

// Checks the pools from the outside, through the elements they hand out and the objects they leave
// in the runtime. The fixture registers its templates first and then calls Initialize, which
// builds one pool and one holder object for each poolable class it finds. Road records its
// life-cycle steps in the running test's trace, so tests can compare whole step sequences; object
// counts, parents and weak references show the rest. An element is either handed out or idle, and
// most tests move elements between these two states.
enginetest::Trace* gPoolTrace = nullptr; // the running test's; pooled objects outlive its body

// Objects torn down with the runtime can still reach a step after the fixture has cleared the
// pointer, so a null trace drops the note.
void Note(const char* what) {
    if (gPoolTrace) gPoolTrace->Add(what);
}

struct Traced : PoolableElement {
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    // The one override here that passes on to the base class, whose own OnDisable would otherwise
    // be skipped.
    void OnDisable() override {
        Note("disable");
        PoolableElement::OnDisable();
    }
    void Subscribe() override { Note("subscribe"); }
    void Unsubscribe() override { Note("unsubscribe"); }
    void OnRetrieved() override { Note("retrieved"); }
    void OnReturned() override { Note("returned"); }
};
struct Road : Traced {};
struct ObstacleCube : PoolableElement {};
// No template carries this class, so it has no pool.
struct NotPooled : PoolableElement {};

class Pools : public FrameworkTest {
protected:
    Pools() {
        gPoolTrace = &trace;
        Register("Roads/Straight", "RoadStraight", [](GameObject& root) {
            root.AddComponent<Road>();
            root.GetTransform().SetLocalPosition({0, 0, 5});
        });
        Register("Obstacles/CubeA", "CubeA", [](GameObject& root) { root.AddComponent<ObstacleCube>(); });
        Register("Obstacles/CubeB", "CubeB", [](GameObject& root) { root.AddComponent<ObstacleCube>(); });
        // A template without a poolable element, which must yield neither a pool nor a holder.
        Register("Decor/Tree", "Tree", [](GameObject&) {});
        // Comes after the registrations, because the pools are found by looking through the
        // registered templates.
        PoolsManager::Initialize();
    }
    ~Pools() override {
        Resources::Clear();
        gPoolTrace = nullptr;
    }

    static void Register(std::string path, std::string name, Template::Recipe recipe) {
        Resources::Register(std::move(path), std::make_shared<Template>(std::move(name), std::move(recipe)));
    }
    // Returns null when no such object exists, so a test can check for a missing holder.
    Transform* Holder(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go ? &go->GetTransform() : nullptr;
    }
};

} // namespace

TEST_F(Pools, OnePoolPerExactClassFoundAmongTheTemplates) {
    Transform* roads = Holder("pool.Road");
    Transform* cubes = Holder("pool.ObstacleCube");
    ASSERT_TRUE(roads && cubes);
    EXPECT_TRUE(roads->GetGameObject().SurvivesSceneLoad());
    EXPECT_EQ(runtime.ObjectCount(), 2u)
        << "two holders and nothing else: probes are gone, nothing made ahead";
    std::set<std::string> names;
    // Nothing is returned in this loop, so every round needs a new copy. With even odds for the
    // two templates, 20 copies of the same one would turn up about once in 524,288 runs.
    for (int i = 0; i < 20; ++i)
        names.insert(PoolsManager::RetrieveElement<ObstacleCube>().Name());
    EXPECT_EQ(names, (std::set<std::string>{"CubeA", "CubeB"}))
        << "copies of both templates, named like them";
}

TEST_F(Pools, TheFirstHandOutCopiesATemplateUnderTheHolderAndRunsTheStepsInOrder) {
    Road& road = PoolsManager::RetrieveElement<Road>([&](Road& r) {
        trace.Add(std::string("preCreate ") + (r.GetGameObject().ActiveSelf() ? "active" : "inactive"));
    });
    // The first three steps belong to making the copy, which is then switched off. The callback
    // sees it inactive, before the enable of the hand-out. The trace was not cleared after set-up,
    // so this also shows that probing the templates recorded no step.
    EXPECT_EQ(trace.Joined(), "awake enable disable preCreate inactive enable subscribe retrieved");
    EXPECT_EQ(road.Name(), "RoadStraight");
    EXPECT_EQ(road.GetTransform().Parent(), Holder("pool.Road"));
    EXPECT_EQ(road.GetLocalPosition(), Vector3(0, 0, 5)) << "local placement of the template kept";
    EXPECT_TRUE(road.IsActiveAndEnabled());
    EXPECT_EQ(PoolsManager::GetActiveElements<Road>(), std::vector<Road*>{&road});
}

TEST_F(Pools, AReturnedElementIsReusedAndItsSequencesStop) {
    Road& first = PoolsManager::RetrieveElement<Road>();
    // Loops without end, so it cannot have finished by itself when the test checks that it
    // stopped.
    first.Sequence({first.MoveX(10, 1)}).SetLoops(-1, LoopType::Yoyo);
    // Moved away from the holder, so that the return has to put it back.
    first.GetTransform().SetParent(nullptr);
    Frames(10);
    trace.Clear();
    PoolsManager::ReturnElement(first);
    // Unsubscribe and OnReturned come before the disable, so they run while the object is still
    // active.
    EXPECT_EQ(trace.Joined(), "unsubscribe returned disable");
    EXPECT_FALSE(first.IsAnySequenceRunning());
    EXPECT_FALSE(first.GetGameObject().ActiveSelf());
    EXPECT_EQ(first.GetTransform().Parent(), Holder("pool.Road"));
    EXPECT_TRUE(PoolsManager::GetActiveElements<Road>().empty());

    const std::size_t objects = runtime.ObjectCount();
    trace.Clear();
    Road& again = PoolsManager::RetrieveElement<Road>();
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(runtime.ObjectCount(), objects) << "no new copy";
    // No awake this time, because the object already exists. The rest matches the end of a first
    // hand-out.
    EXPECT_EQ(trace.Joined(), "enable subscribe retrieved");
}

TEST_F(Pools, AnyIdleInstanceMayBeHandedOutNotJustTheLastReturned) {
    Road* roads[3] = {&PoolsManager::RetrieveElement<Road>(), &PoolsManager::RetrieveElement<Road>(),
                      &PoolsManager::RetrieveElement<Road>()};
    std::set<Road*> picked;
    // Each round begins and ends with all three handed out. The inner steps make all three idle,
    // draw one, put it back and take all three again, in whatever order they come.
    for (int round = 0; round < 20; ++round) {
        for (Road* r : roads)
            PoolsManager::ReturnElement(*r);
        Road& next = PoolsManager::RetrieveElement<Road>();
        picked.insert(&next);
        PoolsManager::ReturnElement(next);
        for (Road*& r : roads)
            r = &PoolsManager::RetrieveElement<Road>();
    }
    // A pool that gave out the last returned element would alternate between the first and the
    // third, because taking them all back reverses the array. The second would never be drawn and
    // the count would stay at 2.
    EXPECT_EQ(picked.size(), 3u);
}

TEST_F(Pools, ElementsAndHoldersSurviveSceneLoads) {
    SceneManager::Register("PoolsScene", [] { GameObject::Create("scenery"); });
    Road& out = PoolsManager::RetrieveElement<Road>();
    Road& idle = PoolsManager::RetrieveElement<Road>();
    PoolsManager::ReturnElement(idle);
    // These references turn false when their object is destroyed, so they can be tested after the
    // load, where a plain reference could not.
    const Ref<Road> outRef(out), idleRef(idle);
    SceneManager::LoadScene("PoolsScene");
    Frames(1);
    EXPECT_TRUE(outRef && idleRef);
    EXPECT_NE(Holder("pool.Road"), nullptr);
    EXPECT_NE(Holder("pool.ObstacleCube"), nullptr);
    // The pool still knows who is idle: it gives out the returned road, not the one in use and not
    // a new copy.
    EXPECT_EQ(&PoolsManager::RetrieveElement<Road>(), idleRef.Get());
}

TEST_F(Pools, ReturnAllListAndDestroyAll) {
    Road& a = PoolsManager::RetrieveElement<Road>();
    Road& b = PoolsManager::RetrieveElement<Road>();
    // The list follows the order of hand-out.
    EXPECT_EQ(PoolsManager::GetActiveElements<Road>(), (std::vector<Road*>{&a, &b}));
    PoolsManager::ReturnElements<Road>();
    EXPECT_TRUE(PoolsManager::GetActiveElements<Road>().empty());
    EXPECT_FALSE(a.GetGameObject().ActiveSelf() || b.GetGameObject().ActiveSelf());

    const Ref<Road> aRef(a);
    // Both roads are idle, so this reuses one of them. One element is then in use and one idle,
    // and DestroyElements has to cover both states.
    Road& c = PoolsManager::RetrieveElement<Road>();
    const Ref<Road> cRef(c);
    PoolsManager::DestroyElements<Road>();
    Frames(1);
    EXPECT_FALSE(aRef || cRef);
    EXPECT_NE(Holder("pool.Road"), nullptr);
    Road& fresh = PoolsManager::RetrieveElement<Road>();
    EXPECT_EQ(fresh.Name(), "RoadStraight") << "the pool hands out new copies afterwards";
}

TEST_F(Pools, UnknownClassesFailAndStrayReturnsAreIgnored) {
    const std::size_t objects = runtime.ObjectCount();
    EXPECT_THROW(PoolsManager::RetrieveElement<NotPooled>(), std::out_of_range);
    NotPooled& stray = GameObject::Create("stray").AddComponent<NotPooled>();
    EXPECT_THROW(PoolsManager::ReturnElement(stray), std::out_of_range);
    // The one extra object is the stray itself, so the failed retrieval created nothing.
    EXPECT_EQ(runtime.ObjectCount(), objects + 1);

    Road& road = PoolsManager::RetrieveElement<Road>();
    PoolsManager::ReturnElement(road);
    trace.Clear();
    // An unknown class throws, but an idle element of a known class is only logged and otherwise
    // left alone.
    PoolsManager::ReturnElement(road);
    EXPECT_TRUE(trace.lines.empty()) << "a second return runs no step";
    EXPECT_EQ(log.Count("is not handed out", LogLevel::Error), 1u);
    // The repeated return leaves the pool's records intact: the road is handed out again and
    // listed once.
    EXPECT_EQ(&PoolsManager::RetrieveElement<Road>(), &road);
    EXPECT_EQ(PoolsManager::GetActiveElements<Road>().size(), 1u);
}
