// The named object pool: objects handed out placed and active, taken back for reuse, and pools
// that follow their holders through scene loads.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/pool/ObjectPool.h"
#include "tests/platform/support/CountedNew.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Writes its lifecycle calls to the fixture's trace, so a test can compare their order, and the
// position at each enable, as one string.
struct Tile : Component {
    // Stays null until the template's build function sets it after AddComponent returns; anything
    // logged before that is dropped.
    enginetest::Trace* trace = nullptr;
    void Awake() override { Log("awake"); }
    void OnEnable() override {
        // Read during the call itself, so an object activated before it was placed would show the
        // wrong spot. Coordinates are cut to whole numbers and y is left out: (3, 0, 9) gives
        // "enable@3,9".
        const Vector3 p = GetTransform().Position();
        Log("enable@" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.z)));
    }
    void OnDisable() override { Log("disable"); }
    void Log(const std::string& what) {
        if (trace) trace->Add(what);
    }
};

} // namespace

// Tests act through the static ObjectPool calls and read the effect from the counts of `pools`,
// from the trace and from the log.
class ObjectPoolTest : public EngineTest {
protected:
    ObjectPoolTest() {
        // The build function captures the fixture and hands each Tile the address of its trace, so
        // copies from every pool in a test write to the same one.
        cube = std::make_shared<Template>(
            "Cube", [this](GameObject& root) { root.AddComponent<Tile>().trace = &trace; });
    }
    Transform& MakeHolder(const std::string& name) { return GameObject::Create(name).GetTransform(); }

    PoolSystem pools{runtime};
    std::shared_ptr<Template> cube;
};

// Follows one object through a full cycle: made and placed, moved to a foreign parent, returned
// twice, then lent again at a new spot.
TEST_F(ObjectPoolTest, GetPlacesAnActiveCopyUnderTheHolderAndReturnKeepsItForReuse) {
    Transform& holder = MakeHolder("CubesHolder");
    ASSERT_TRUE(ObjectPool::Define({.name = "Cubes", .prefab = cube, .holder = holder}));
    const Quaternion turn = Quaternion::Euler({0, 90, 0});
    GameObject& first = ObjectPool::Get("Cubes", {3, 0, 9}, turn);
    EXPECT_TRUE(first.ActiveInHierarchy());
    EXPECT_EQ(first.GetTransform().Parent(), &holder);
    EXPECT_EQ(first.GetTransform().Position(), Vector3(3, 0, 9));
    EXPECT_TRUE(Quaternion::Angle(first.GetTransform().Rotation(), turn) < 0.01f);
    EXPECT_EQ(trace.Joined(), "awake enable@3,9") << "placed before its first OnEnable";

    // Lent objects may be moved elsewhere; returning puts them back under the holder.
    Transform& coins = MakeHolder("coinsHolder");
    first.GetTransform().SetParent(&coins);
    // Cleared so that the check after the second Get sees only the return and the reuse.
    trace.Clear();
    EXPECT_TRUE(ObjectPool::Return(first));
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_EQ(first.GetTransform().Parent(), &holder);
    EXPECT_TRUE(ObjectPool::Return(first)) << "a second return is harmless";
    // Still one after two returns. Were the object listed twice, two later calls of Get could hand
    // out the same object.
    EXPECT_EQ(pools.IdleCount("Cubes"), 1u);

    GameObject& again = ObjectPool::Get("Cubes", {-3, 0, 12}, Quaternion::Identity());
    EXPECT_EQ(&again, &first) << "reused, not copied";
    // No second "awake": reuse only switches the object off and on, and the new place is set
    // before it is enabled.
    EXPECT_EQ(trace.Joined(), "disable enable@-3,12");
    // The live count takes in lent and idle objects alike; a reused copy does not raise it.
    EXPECT_EQ(pools.LiveCount("Cubes"), 1u);
}

// Both pools share one template, so a returned object has to be matched to the pool that made it,
// not to its prefab.
TEST_F(ObjectPoolTest, PoolsGrowOnDemandAndKeepTheirObjectsApart) {
    Transform& cubes = MakeHolder("CubesHolder");
    Transform& coins = MakeHolder("CoinsHolder");
    ObjectPool::Define({.name = "Cubes", .prefab = cube, .holder = cubes});
    ObjectPool::Define({.name = "Coins", .prefab = cube, .holder = coins});
    std::vector<GameObject*> taken;
    for (int i = 0; i < 5; ++i)
        taken.push_back(&ObjectPool::Get("Cubes", {0, 0, float(i)}));
    GameObject& coin = ObjectPool::Get("Coins", {});
    // A set drops duplicates, so a size of five shows that no object was lent twice.
    EXPECT_EQ(std::set<GameObject*>(taken.begin(), taken.end()).size(), 5u);
    EXPECT_EQ(pools.LiveCount("Cubes"), 5u);
    for (auto* go : taken)
        ObjectPool::Return(*go);
    ObjectPool::Return(coin);
    EXPECT_EQ(coin.GetTransform().Parent(), &coins);
    EXPECT_EQ(pools.IdleCount("Cubes"), 5u);
    EXPECT_EQ(pools.IdleCount("Coins"), 1u);
    // Six requests against five idle objects: the last one forces a new copy.
    for (int i = 0; i < 6; ++i)
        (void)ObjectPool::Get("Cubes", {});
    EXPECT_EQ(pools.LiveCount("Cubes"), 6u) << "five reused, one more made";
}

// A foreign object must come through a failed return unchanged: still active, still under its own
// parent.
TEST_F(ObjectPoolTest, ReturningAnObjectNoPoolOwnsLogsItsNameAndLeavesIt) {
    Transform& holder = MakeHolder("CubesHolder");
    ObjectPool::Define({.name = "Cubes", .prefab = cube, .holder = holder});
    GameObject& stray = GameObject::Create("Obstacle");
    Transform& elsewhere = MakeHolder("Road");
    stray.GetTransform().SetParent(&elsewhere);
    EXPECT_FALSE(ObjectPool::Return(stray));
    EXPECT_EQ(log.Count("'Obstacle' belongs to no pool", LogLevel::Error), 1u);
    EXPECT_TRUE(stray.ActiveSelf());
    EXPECT_EQ(stray.GetTransform().Parent(), &elsewhere);
    EXPECT_FALSE(ObjectPool::Owns(stray));
}

TEST_F(ObjectPoolTest, UnknownPoolsAndIncompleteDefinitionsAreErrors) {
    // Get returns a reference and so has no null to give back; an unknown name is reported by
    // throwing, while a bad Define returns false and logs.
    EXPECT_THROW((void)ObjectPool::Get("Nope", {}), PoolError);
    try {
        (void)ObjectPool::Get("Nope", {});
    } catch (const PoolError& e) {
        EXPECT_NE(std::string(e.what()).find("'Nope'"), std::string::npos);
    }
    // One definition lacks the prefab, the other the holder. Each logs one error, and neither
    // leaves a half-made pool under the name.
    EXPECT_FALSE(ObjectPool::Define({.name = "Cubes", .prefab = nullptr, .holder = MakeHolder("h")}));
    EXPECT_FALSE(ObjectPool::Define({.name = "Cubes", .prefab = cube, .holder = {}}));
    EXPECT_FALSE(ObjectPool::Has("Cubes"));
    EXPECT_EQ(log.Count("not defined", LogLevel::Error), 2u);
}

// Preloading pays for the copies early, but their Awake must wait for the first Get, when they are
// placed.
TEST_F(ObjectPoolTest, PreloadedCopiesWaitInactiveWithoutAwakeUntilTaken) {
    Transform& holder = MakeHolder("CubesHolder");
    ObjectPool::Define({.name = "Cubes", .prefab = cube, .holder = holder, .preload = 3});
    EXPECT_EQ(pools.IdleCount("Cubes"), 3u);
    EXPECT_EQ(holder.ChildCount(), 3u);
    // The three copies already hang under the holder, yet none has run a callback.
    EXPECT_TRUE(trace.lines.empty());
    GameObject& go = ObjectPool::Get("Cubes", {6, 0, 3});
    EXPECT_EQ(trace.Joined(), "awake enable@6,3");
    EXPECT_EQ(go.GetTransform().Parent(), &holder);
    // One lent and two idle: the request was met from the preloaded copies.
    EXPECT_EQ(pools.LiveCount("Cubes"), 3u);
}

// Three stages: a load that fills the pool, a second load that replaces its holder, and a load of
// a scene that never defines it.
TEST_F(ObjectPoolTest, AHolderDestroyedByASceneLoadResetsItsPool) {
    // Gives each run within the process a scene name of its own, so a repeated run does not
    // register the same name again.
    static int loads = 0;
    const std::string scene = "PoolScene" + std::to_string(++loads);
    SceneManager::Register(scene, [this] {
        Transform& holder = GameObject::Create("CubesHolder").GetTransform();
        ObjectPool::Define({.name = "Cubes", .prefab = cube, .holder = holder});
    });
    SceneManager::LoadScene(scene);
    GameObject& lent = ObjectPool::Get("Cubes", {});
    // A plain reference could not be checked after the object dies; the Ref turns false instead.
    Ref<GameObject> lentRef(lent);
    (void)ObjectPool::Get("Cubes", {});
    ObjectPool::Return(lent);
    // One lent and one idle. Both belong to the first scene and must be gone from the count after
    // the next load.
    EXPECT_EQ(pools.LiveCount("Cubes"), 2u);

    SceneManager::LoadScene(scene); // a new holder, the pool defined again
    EXPECT_FALSE(lentRef) << "idle objects die with their holder";
    EXPECT_EQ(pools.LiveCount("Cubes"), 0u);
    GameObject& fresh = ObjectPool::Get("Cubes", {});
    EXPECT_EQ(fresh.GetTransform().Parent(), &GameObject::Find("CubesHolder")->GetTransform());

    // A scene that does not define the pool again: the pool still yields, at the root.
    const std::string bare = scene + "bare";
    SceneManager::Register(bare, [] {});
    SceneManager::LoadScene(bare);
    EXPECT_EQ(pools.IdleCount("Cubes"), 0u);
    GameObject& orphan = ObjectPool::Get("Cubes", {1, 2, 3});
    EXPECT_EQ(orphan.GetTransform().Parent(), nullptr);
    EXPECT_EQ(orphan.GetTransform().Position(), Vector3(1, 2, 3));
    EXPECT_EQ(log.Count("holder of pool 'Cubes' was destroyed", LogLevel::Warning), 1u);
    EXPECT_TRUE(ObjectPool::Return(orphan));
    // An object returned without a holder goes back to the root and is reused from there, so the
    // live count stays at one.
    EXPECT_EQ(ObjectPool::Get("Cubes", {}).GetTransform().Parent(), nullptr);
    EXPECT_EQ(pools.LiveCount("Cubes"), 1u);
}

// Game code may destroy a lent object; the pool must not go on counting it or lend it again.
TEST_F(ObjectPoolTest, ObjectsDestroyedInsteadOfReturnedAreForgotten) {
    Transform& holder = MakeHolder("CubesHolder");
    ObjectPool::Define({.name = "Cubes", .prefab = cube, .holder = holder});
    // Each object is destroyed while lent, so nothing is idle and every round makes a new copy.
    // The live count of one afterwards shows that the 500 dead ones are not counted.
    for (int i = 0; i < 500; ++i)
        DestroyImmediate(ObjectPool::Get("Cubes", {}));
    GameObject& kept = ObjectPool::Get("Cubes", {});
    EXPECT_EQ(pools.LiveCount("Cubes"), 1u);
    EXPECT_TRUE(ObjectPool::Return(kept));
    EXPECT_EQ(&ObjectPool::Get("Cubes", {}), &kept);
}

// Idle and lent objects part ways here: the idle one is destroyed although its old holder still
// exists, while the lent one lives on but is no longer owned, so returning it fails.
TEST_F(ObjectPoolTest, RedefiningAPoolForgetsItsOldObjects) {
    Transform& oldHolder = MakeHolder("Old");
    ObjectPool::Define({.name = "Cubes", .prefab = cube, .holder = oldHolder});
    GameObject& lent = ObjectPool::Get("Cubes", {});
    GameObject& idle = ObjectPool::Get("Cubes", {});
    ObjectPool::Return(idle);
    Ref<GameObject> idleRef(idle);
    Transform& newHolder = MakeHolder("New");
    ObjectPool::Define({.name = "Cubes", .prefab = cube, .holder = newHolder});
    EXPECT_FALSE(idleRef);
    EXPECT_FALSE(ObjectPool::Return(lent));
    EXPECT_EQ(ObjectPool::Get("Cubes", {}).GetTransform().Parent(), &newHolder);
}

TEST_F(ObjectPoolTest, ReserveMakesIdleCopiesUpToACountAndLendsThemInTheOrderMade) {
    Transform& holder = MakeHolder("CubesHolder");
    ObjectPool::Define({.name = "Cubes", .prefab = cube, .holder = holder});
    ObjectPool::Get("Cubes", {});
    trace.Clear();
    // The count is a total, not an addition: with one object lent, reaching four takes three new
    // copies. Asking for two afterwards makes none, as four are already live.
    EXPECT_EQ(ObjectPool::Reserve("Cubes", 4), 3u) << "the lent one counts";
    EXPECT_EQ(ObjectPool::Reserve("Cubes", 2), 0u);
    EXPECT_EQ(ObjectPool::Reserve("Coins", 2), 0u) << "no such pool";
    EXPECT_EQ(pools.IdleCount("Cubes"), 3u);
    EXPECT_EQ(trace.Joined(), "") << "no Awake before first use";

    std::vector<GameObject*> taken;
    for (int i = 0; i < 3; ++i)
        taken.push_back(&ObjectPool::Get("Cubes", {float(i), 0, 0}));
    EXPECT_EQ(pools.LiveCount("Cubes"), 4u) << "nothing new was made";
    // Child 0 is the object lent before the reserve, so the reserved copies start at child 1.
    for (std::size_t i = 0; i < taken.size(); ++i)
        EXPECT_EQ(taken[i], &holder.GetChild(i + 1).GetGameObject()) << "lent in the order made: " << i;
    EXPECT_EQ(trace.Joined(), "awake enable@0,0 awake enable@1,0 awake enable@2,0");
}

// A level laid out again takes each tile back to the spot it stood on, whatever order the tiles
// came back in: some are handed back during the run (recycled behind the runner), the rest by
// the reset. Then the physics finds every tile where it stood.
TEST_F(ObjectPoolTest, ALevelLaidOutAgainPutsEachObjectWhereItStood) {
    // Compares whole lists of pointers: entry i of a layout must be the same object as entry i of
    // the first one, since both are placed at z = 3 * i.
    Transform& holder = MakeHolder("RoadHolder");
    ObjectPool::Define({.name = "Road", .prefab = cube, .holder = holder});
    constexpr int kTiles = 12;
    auto layOut = [&] {
        std::vector<GameObject*> laid;
        for (int i = 0; i < kTiles; ++i)
            laid.push_back(&ObjectPool::Get("Road", {0, 0, 3.0f * float(i)}));
        return laid;
    };
    const std::vector<GameObject*> first = layOut();
    // Each round starts with all twelve tiles lent, because the check at its end lays them out
    // again. For {5, 2, 9} a pool lending in order of return would begin with tile 5; the expected
    // order begins with tile 0.
    for (const std::vector<int>& recycled : {std::vector<int>{}, {0, 1}, {5, 2, 9}, {11}}) {
        for (int i : recycled) // during the run
            ObjectPool::Return(*first[static_cast<std::size_t>(i)]);
        // This also returns the recycled tiles a second time, which must not change their place in
        // the order.
        for (GameObject* go : first) // the reset hands back what is still out
            ObjectPool::Return(*go);
        EXPECT_EQ(layOut(), first) << recycled.size() << " recycled first";
    }

    // Some destroyed while idle, then enough made that the pool drops their handles: the others
    // keep to the order they were made, each lent once.
    for (GameObject* go : first)
        ObjectPool::Return(*go);
    // Ten of the twelve remain idle, so the 80 requests below reuse ten and make 70.
    DestroyImmediate(*first[0]);
    DestroyImmediate(*first[4]);
    std::vector<GameObject*> more;
    for (int i = 0; i < 80; ++i)
        more.push_back(&ObjectPool::Get("Road", {}));
    EXPECT_EQ(more[0], first[1]);
    // With tiles 0 and 4 gone, the order runs 1, 2, 3, 5, so the fourth object lent is tile 5.
    EXPECT_EQ(more[3], first[5]);
    EXPECT_EQ(std::set<GameObject*>(more.begin(), more.end()).size(), more.size());
    for (GameObject* go : more)
        ObjectPool::Return(*go);
    EXPECT_EQ(pools.IdleCount("Road"), 80u);
    // After all 80 come back, the oldest survivor is again the first to be lent.
    EXPECT_EQ(&ObjectPool::Get("Road", {}), first[1]);
}

// Mixes a returned copy with two separate reserves; the later batch must queue behind the earlier
// one and not jump ahead of it.
TEST_F(ObjectPoolTest, APoolFilledInStepsLendsWhatCameBackFirstThenEveryCopyInTheOrderMade) {
    Transform& holder = MakeHolder("CubesHolder");
    ObjectPool::Define({.name = "Cubes", .prefab = cube, .holder = holder});
    GameObject& back = ObjectPool::Get("Cubes", {});
    ObjectPool::Return(back);
    // The idle copy counts towards the total: one exists, so reaching three makes two, and
    // reaching five then makes two more.
    ASSERT_EQ(ObjectPool::Reserve("Cubes", 3), 2u);
    ASSERT_EQ(ObjectPool::Reserve("Cubes", 5), 2u);
    // As a pool never filled would: the returned copy, then the new ones as they were made.
    std::vector<GameObject*> taken;
    for (int i = 0; i < 5; ++i)
        taken.push_back(&ObjectPool::Get("Cubes", {}));
    EXPECT_EQ(taken[0], &back);
    // Child 0 is the returned copy, so from index 1 on the lending order and the child order line
    // up directly.
    for (std::size_t i = 1; i < taken.size(); ++i)
        EXPECT_EQ(taken[i], &holder.GetChild(i).GetGameObject()) << "lent in the order made: " << i;
    EXPECT_EQ(pools.LiveCount("Cubes"), 5u);
}

// Growing the pool may allocate, but handing back the larger number of objects, and lending them
// again, must not. Space for returns therefore has to be there by the time the objects are made.
TEST_F(ObjectPoolTest, HandingBackALevelLargerThanAnyBeforeAllocatesNothing) {
    Transform& holder = MakeHolder("CubesHolder");
    // An empty build function keeps Tile out of it: its log strings could allocate and spoil the
    // count.
    ObjectPool::Define({.name = "Cubes",
                        .prefab = std::make_shared<Template>("Cube", [](GameObject&) {}),
                        .holder = holder});
    std::vector<GameObject*> lent;
    // Room for the largest level is taken before counting starts, and clear() keeps it, so the
    // test's own vector adds no allocations.
    lent.reserve(300);
    auto lend = [&](int count) {
        for (int i = 0; i < count; ++i)
            lent.push_back(&ObjectPool::Get("Cubes", {0, 0, float(i)}));
    };
    auto handBack = [&] {
        for (GameObject* go : lent)
            ObjectPool::Return(*go);
        lent.clear();
    };
    lend(40);
    handBack();
    // Forty objects are reused and 260 made. The pool has never held more than 40 idle at once, so
    // the next return is the first of this size.
    lend(300); // a bigger level: the pool makes what it lacks
    long allocations = 0;
    {
        // Counts only within this block; the result is copied out so that the checks run after
        // counting has ended.
        testalloc::CountAllocations count;
        handBack(); // the reset after it
        lend(300);  // the same level again
        handBack();
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(pools.IdleCount("Cubes"), 300u);
    // Equal to the idle count: nothing is still lent, and the second layout of 300 made no extra
    // copies.
    EXPECT_EQ(pools.LiveCount("Cubes"), 300u);
}

// Does not use the fixture, since that always creates a PoolSystem.
TEST(ObjectPoolWithoutService, GetThrowsAndReturnLogs) {
    // Declared before the runtime, so it is destroyed after it and captures for the runtime's
    // whole life.
    engine::LogCapture log;
    engine::Runtime runtime;
    EXPECT_THROW((void)ObjectPool::Get("Cubes", {}), PoolError);
    GameObject& go = GameObject::Create("Cube");
    // With no service, a return is refused with an error in the log, while Get has no object to
    // refer to and throws.
    EXPECT_FALSE(ObjectPool::Return(go));
    EXPECT_EQ(log.Count("no pool service", LogLevel::Error), 1u);
}
