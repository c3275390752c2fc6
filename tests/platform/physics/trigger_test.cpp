// Trigger messages: enter / stay / exit sequences, who receives them, the rules on bodies, the
// layer matrix, and safety when callbacks destroy or deactivate objects.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/core/LayerMask.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/PhysicsLayers.h"
#include "tests/platform/physics/PhysicsFixture.h"

using namespace engine;
using physicstest::Body;
using physicstest::PhysicsTest;

namespace {

/// Records every trigger message with the physics step it came in.
struct TriggerLog : Component {
    struct Entry {
        std::string what;
        std::string other;
        std::uint64_t step;
    };
    std::vector<Entry>* entries = nullptr;
    std::string tag;
    TriggerLog(std::vector<Entry>& e, std::string t)
        : entries(&e)
        , tag(std::move(t)) {}
    void Add(const char* what, const Collider& other) {
        entries->push_back({tag + "." + what, other.Name(), Runtime::Current().Clock().physicsStepCount});
    }
    void OnTriggerEnter(Collider& other) override { Add("enter", other); }
    void OnTriggerStay(Collider& other) override { Add("stay", other); }
    void OnTriggerExit(Collider& other) override { Add("exit", other); }
};

/// Moves its object by `delta` in every physics step.
struct Mover : Component {
    Vector3 delta;
    explicit Mover(Vector3 d)
        : delta(d) {}
    void FixedUpdate() override { GetTransform().Translate(delta); }
};

int Count(const std::vector<TriggerLog::Entry>& entries, const std::string& what,
          const std::string& other = "") {
    int n = 0;
    for (const auto& e : entries)
        if (e.what == what && (other.empty() || e.other == other)) ++n;
    return n;
}

} // namespace

class Triggers : public PhysicsTest {
protected:
    std::vector<TriggerLog::Entry> entries;
};

TEST_F(Triggers, AVolumeMovingThroughBoxesEntersStaysAndExitsEachOnceInStepOrder) {
    // A kinematic trigger of length 1 moves 0.2 per step along z through static boxes of
    // length 1 at z = 2.1 and 4.1: it overlaps a box while |z - box| < 1.
    GameObject& volume = Box("Volume", {0, 0, 0}, Vector3::One(), Body::Kinematic, true);
    volume.AddComponent<Mover>(Vector3(0, 0, 0.2f));
    volume.AddComponent<TriggerLog>(entries, "volume");
    for (float z : {2.1f, 4.1f}) {
        GameObject& box = Box("Box" + std::to_string(int(z)), {0, 0, z});
        box.AddComponent<TriggerLog>(entries, box.Name());
    }
    const std::uint64_t first = runtime.Clock().physicsStepCount;
    Steps(40);

    for (const std::string box : {"Box2", "Box4"}) {
        std::vector<std::uint64_t> enter, stay, exit;
        for (const auto& e : entries) {
            if (e.other != box) continue;
            if (e.what == "volume.enter") enter.push_back(e.step - first);
            if (e.what == "volume.stay") stay.push_back(e.step - first);
            if (e.what == "volume.exit") exit.push_back(e.step - first);
        }
        ASSERT_EQ(enter.size(), 1u) << box;
        ASSERT_EQ(exit.size(), 1u) << box;
        // z after step k is 0.2 k: overlap from z = 1.2 to 3.0 for the first box.
        const std::uint64_t expectedEnter = box == "Box2" ? 6 : 16;
        EXPECT_EQ(enter[0], expectedEnter) << box;
        EXPECT_EQ(exit[0], expectedEnter + 10) << box;
        ASSERT_EQ(stay.size(), 9u) << box;
        for (std::size_t i = 0; i < stay.size(); ++i)
            EXPECT_EQ(stay[i], enter[0] + 1 + i) << box;
        // The box sees the same sequence, with the volume as the other collider.
        EXPECT_EQ(Count(entries, box + ".enter", "Volume"), 1) << box;
        EXPECT_EQ(Count(entries, box + ".stay", "Volume"), 9) << box;
        EXPECT_EQ(Count(entries, box + ".exit", "Volume"), 1) << box;
    }
}

TEST_F(Triggers, MessagesNeedATriggerAndABodyOnOneSide) {
    struct Case {
        const char* name;
        Body firstBody;
        bool firstTrigger;
        Body secondBody;
        bool secondTrigger;
        bool expected;
    };
    const Case cases[] = {
        {"static trigger, static collider", Body::None, true, Body::None, false, false},
        {"static trigger, static trigger", Body::None, true, Body::None, true, false},
        {"static trigger, kinematic collider", Body::None, true, Body::Kinematic, false, true},
        {"kinematic trigger, static collider", Body::Kinematic, true, Body::None, false, true},
        {"static trigger, dynamic collider", Body::None, true, Body::Dynamic, false, true},
        {"kinematic trigger, kinematic trigger", Body::Kinematic, true, Body::Kinematic, true, true},
        {"kinematic collider, static collider", Body::Kinematic, false, Body::None, false, false},
        {"kinematic collider, kinematic collider", Body::Kinematic, false, Body::Kinematic, false, false},
    };
    float x = 0;
    for (const Case& c : cases) {
        entries.clear();
        GameObject& a = Box("A", {x, 0, 0}, Vector3::One(), c.firstBody, c.firstTrigger);
        GameObject& b = Box("B", {x + 0.5f, 0, 0}, Vector3::One(), c.secondBody, c.secondTrigger);
        if (auto* rb = b.GetComponent<Rigidbody>()) rb->SetUseGravity(false);
        a.AddComponent<TriggerLog>(entries, "a");
        b.AddComponent<TriggerLog>(entries, "b");
        Steps(2);
        EXPECT_EQ(Count(entries, "a.enter"), c.expected ? 1 : 0) << c.name;
        EXPECT_EQ(Count(entries, "b.enter"), c.expected ? 1 : 0) << c.name;
        DestroyImmediate(a);
        DestroyImmediate(b);
        x += 10;
    }
}

TEST_F(Triggers, TheBodysObjectHearsTheTriggersOfItsChildColliders) {
    GameObject& root = GameObject::Create("Root");
    root.AddComponent<Rigidbody>().SetIsKinematic(true);
    root.AddComponent<TriggerLog>(entries, "root");
    GameObject& part = GameObject::Create("Part", root.GetTransform());
    part.AddComponent<BoxCollider>();
    part.AddComponent<TriggerLog>(entries, "part");
    Box("Zone", {0.5f, 0, 0}, Vector3::One(), Body::None, true);
    Steps(1);
    EXPECT_EQ(Count(entries, "root.enter", "Zone"), 1);
    EXPECT_EQ(Count(entries, "part.enter", "Zone"), 1);
}

TEST_F(Triggers, TheLayerMatrixAndRunTimeLayerChangesTakeEffectAtTheNextStep) {
    constexpr int kVolume = 8, kBox = 9, kIgnored = 10;
    world.IgnoreLayerCollision(kVolume, kIgnored, true);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kIgnored, kVolume));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kVolume, kBox));

    GameObject& volume = Box("Volume", {0, 0, 0}, Vector3::One(), Body::Kinematic, true, kVolume);
    volume.AddComponent<TriggerLog>(entries, "volume");
    GameObject& box = Box("Box", {0.5f, 0, 0}, Vector3::One(), Body::None, false, kIgnored);
    Steps(2);
    EXPECT_TRUE(entries.empty());

    box.SetLayer(kBox);
    Steps(1);
    EXPECT_EQ(Count(entries, "volume.enter"), 1);

    box.SetLayer(kIgnored);
    Steps(1);
    EXPECT_EQ(Count(entries, "volume.exit"), 1);

    // Changing the matrix itself re-filters pairs that already exist.
    Physics::IgnoreLayerCollision(kVolume, kIgnored, false);
    Steps(1);
    EXPECT_EQ(Count(entries, "volume.enter"), 2);
    Physics::IgnoreLayerCollision(kVolume, kIgnored, true);
    Steps(1);
    EXPECT_EQ(Count(entries, "volume.exit"), 2);
}

TEST_F(Triggers, ASceneDeclaresItsLayersAsAWholeAndTheNextSceneLoadForgetsThem) {
    constexpr int kVolume = 8, kBox = 9;
    SceneManager::Register("Test.Empty", [] {}); // registering it again replaces it
    GameObject& volume = Box("Volume", {0, 0, 0}, Vector3::One(), Body::Kinematic, true, kVolume);
    volume.AddComponent<TriggerLog>(entries, "volume");
    GameObject& box = Box("Box", {0.5f, 0, 0}, Vector3::One(), Body::None, false, kBox);
    DontDestroyOnLoad(volume);
    DontDestroyOnLoad(box);

    PhysicsLayers plan;
    plan.Name(kVolume, "Volume");
    plan.IgnoreAll(kVolume);
    plan.Meet(kVolume, {kVolume});
    plan.Apply();
    EXPECT_EQ(LayerMask::NameToLayer("Volume"), kVolume);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), LayerMask::UILayer) << "the engine's own names stay";
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kBox, kVolume));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kVolume, kVolume));
    Steps(2);
    EXPECT_TRUE(entries.empty());

    SceneManager::LoadScene("Test.Empty");
    EXPECT_EQ(LayerMask::NameToLayer("Volume"), -1);
    EXPECT_EQ(LayerMask::LayerToName(LayerMask::UILayer), "UI");
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b)
            ASSERT_FALSE(Physics::GetIgnoreLayerCollision(a, b)) << a << ", " << b;
    Steps(1);
    EXPECT_EQ(Count(entries, "volume.enter"), 1) << "the pair that survived the load meets now";

    plan.Apply();
    Steps(1);
    EXPECT_EQ(Count(entries, "volume.exit"), 1);
}

TEST_F(Triggers, DeactivatingEndsOverlapsQuietlyAndReactivatingEntersAgain) {
    GameObject& volume = Box("Volume", {0, 0, 0}, Vector3::One(), Body::Kinematic, true);
    volume.AddComponent<TriggerLog>(entries, "volume");
    GameObject& box = Box("Box", {0.5f, 0, 0});
    box.AddComponent<TriggerLog>(entries, "box");
    Steps(2);
    ASSERT_EQ(Count(entries, "volume.enter"), 1);

    box.SetActive(false);
    Steps(3);
    EXPECT_EQ(Count(entries, "volume.exit"), 0);
    EXPECT_EQ(Count(entries, "box.exit"), 0);
    EXPECT_EQ(Count(entries, "volume.stay"), 1);

    box.SetActive(true);
    Steps(1);
    EXPECT_EQ(Count(entries, "volume.enter"), 2);
    EXPECT_EQ(Count(entries, "box.enter"), 2);

    // A disabled collider leaves the same way.
    box.GetComponent<BoxCollider>()->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(Count(entries, "volume.exit"), 0);
}

namespace {

/// On its first enter, destroys or deactivates the other object and any named victims.
struct Wrecker : Component {
    bool immediate = true;
    bool deactivate = false;
    std::vector<Ref<GameObject>> victims;
    int calls = 0;
    void OnTriggerEnter(Collider& other) override {
        ++calls;
        for (auto& v : victims)
            if (GameObject* go = v.Get()) {
                if (deactivate)
                    go->SetActive(false);
                else if (immediate)
                    DestroyImmediate(*go);
                else
                    Destroy(*go);
            }
        victims.clear();
        if (deactivate)
            other.GetGameObject().SetActive(false);
        else if (immediate)
            DestroyImmediate(other.GetGameObject());
        else
            Destroy(other.GetGameObject());
    }
    void OnTriggerStay(Collider& other) override { (void)other.GetGameObject().Name(); }
};

} // namespace

TEST_F(Triggers, CallbacksMayDestroyOrDeactivateEitherSideSafely) {
    enum Mode { kDestroyImmediate, kDestroyAtFrameEnd, kDeactivate };
    for (Mode mode : {kDestroyImmediate, kDestroyAtFrameEnd, kDeactivate}) {
        entries.clear();
        // The volume overlaps three boxes; the first box that hears its enter wrecks the
        // volume and every box.
        GameObject& volume = Box("Volume", {0, 0, 0}, {3, 1, 1}, Body::Kinematic, true);
        volume.AddComponent<TriggerLog>(entries, "volume");
        std::vector<Ref<GameObject>> boxes;
        for (int i = 0; i < 3; ++i) {
            GameObject& b = Box("Box" + std::to_string(i), {float(i) - 1, 0, 0.5f});
            b.AddComponent<TriggerLog>(entries, b.Name());
            auto& w = b.AddComponent<Wrecker>();
            w.immediate = mode == kDestroyImmediate;
            w.deactivate = mode == kDeactivate;
            boxes.emplace_back(b);
        }
        for (auto& b : boxes)
            b->GetComponent<Wrecker>()->victims = boxes;
        const Ref<GameObject> volumeRef(volume);
        Steps(3);

        int boxEnters = 0;
        for (const auto& e : entries)
            if (e.what.rfind("Box", 0) == 0 && e.what.find(".enter") != std::string::npos) ++boxEnters;
        // Destroy waits for the end of the frame, so every pair of that step is still heard;
        // destroying at once or deactivating ends the other pairs before they are delivered.
        EXPECT_EQ(boxEnters, mode == kDestroyAtFrameEnd ? 3 : 1) << "mode " << mode;
        EXPECT_EQ(Count(entries, "volume.enter"), mode == kDestroyAtFrameEnd ? 3 : 1) << "mode " << mode;
        EXPECT_EQ(Count(entries, "volume.stay"), 0) << "mode " << mode;
        EXPECT_EQ(Count(entries, "volume.exit"), 0) << "mode " << mode;
        EXPECT_EQ(log.CountLevel(LogLevel::Exception), 0u);
        for (auto& b : boxes)
            if (GameObject* go = b.Get()) DestroyImmediate(*go);
        if (GameObject* v = volumeRef.Get()) DestroyImmediate(*v);
    }
    EXPECT_EQ(world.ColliderCount(), 0u);
}

TEST_F(Triggers, AnExceptionInOneReceiverIsLoggedAndTheOthersStillHear) {
    struct Thrower : Component {
        void OnTriggerEnter(Collider&) override { throw std::runtime_error("receiver failed"); }
    };
    GameObject& volume = Box("Volume", {0, 0, 0}, Vector3::One(), Body::Kinematic, true);
    volume.AddComponent<Thrower>();
    volume.AddComponent<TriggerLog>(entries, "volume");
    GameObject& box = Box("Box", {0.5f, 0, 0});
    box.AddComponent<TriggerLog>(entries, "box");
    Steps(1);
    EXPECT_EQ(Count(entries, "volume.enter"), 1);
    EXPECT_EQ(Count(entries, "box.enter"), 1);
    EXPECT_EQ(log.Count("receiver failed", LogLevel::Exception), 1u);
}

TEST_F(Triggers, AVolumeAtRestStillNoticesBoxesThatAppearMoveAndGo) {
    GameObject& volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, Body::Kinematic, true);
    volume.AddComponent<TriggerLog>(entries, "volume");
    Steps(200); // long enough for an idle body to fall asleep
    GameObject& box = Box("Box", {0.5f, 0, 0});
    Steps(1);
    EXPECT_EQ(Count(entries, "volume.enter"), 1);
    Steps(200);
    EXPECT_EQ(Count(entries, "volume.stay"), 200);
    box.GetTransform().SetPosition({5, 0, 0});
    Steps(1);
    EXPECT_EQ(Count(entries, "volume.exit"), 1);
    box.GetTransform().SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(Count(entries, "volume.enter"), 2);
}

TEST_F(Triggers, ATriggerOnAFallingBodyFollowsItAndIgnoresItsOwnBody) {
    GameObject& body = Box("Body", {0, 5, 0}, Vector3::One(), Body::Dynamic);
    body.AddComponent<TriggerLog>(entries, "body");
    GameObject& sensor = GameObject::Create("Sensor", body.GetTransform());
    sensor.AddComponent<BoxCollider>(Vector3(2, 2, 2)).SetIsTrigger(true);
    Box("Marker", {0, 0.5f, 0}, {0.2f, 0.2f, 0.2f});
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Steps(120);
    // The sensor fell with the body onto the marker; it never reported the body's own box.
    EXPECT_EQ(Count(entries, "body.enter", "Marker"), 1);
    EXPECT_EQ(Count(entries, "body.enter", "Body"), 0);
    EXPECT_EQ(Count(entries, "body.enter", "Sensor"), 0);
    EXPECT_NEAR(body.GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(Triggers, CollidersUnderAMovedParentMoveWithIt) {
    GameObject& holder = GameObject::Create("Holder");
    GameObject& coin = Box("Coin", {0, 0, 0}, Vector3::One(), Body::Kinematic, true);
    coin.GetTransform().SetParent(&holder.GetTransform());
    coin.AddComponent<TriggerLog>(entries, "coin");
    Box("Collector", {10, 0, 0});
    Steps(1);
    EXPECT_TRUE(entries.empty());
    holder.GetTransform().SetPosition({10, 0, 0});
    Steps(1);
    EXPECT_EQ(Count(entries, "coin.enter", "Collector"), 1);
}

// Pooled objects: a disabled collider keeps its place in the world switched off, so it must come
// back wherever it is placed, in numbers (a level start), next to a volume asleep, and stay out of
// queries and counts meanwhile.
TEST_F(Triggers, CollidersEnabledAgainByThePoolMeetAVolumeAtRestWhereverTheyArePlaced) {
    GameObject& volume = Box("Volume", {0, 0, 0}, {4, 2, 4}, Body::Kinematic, true);
    volume.AddComponent<TriggerLog>(entries, "volume");
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 120; ++i) // more than one batch, so they are placed as a level is
        boxes.push_back(&Box("Box" + std::to_string(i), {0.2f * float(i % 10) - 1, 0, 20 + float(i)},
                             {0.1f, 0.1f, 0.1f}));
    Steps(200); // the volume falls asleep
    ASSERT_EQ(Count(entries, "volume.enter"), 0);

    for (GameObject* b : boxes)
        b->SetActive(false);
    EXPECT_EQ(world.ColliderCount(), 1u);
    // Moved while inactive: half of them into the volume.
    for (int i = 0; i < 60; ++i)
        boxes[std::size_t(i)]->GetTransform().SetPosition(
            {0.2f * float(i % 10) - 1, 0, 0.1f * float(i / 10)});
    Steps(1);
    for (GameObject* b : boxes)
        b->SetActive(true);
    Steps(1);
    EXPECT_EQ(Count(entries, "volume.enter"), 60);
    EXPECT_EQ(world.ColliderCount(), 121u);

    // Off and on again where they stand: the still pairs are found again; while off they are
    // neither hit by rays nor heard.
    for (GameObject* b : boxes)
        b->SetActive(false);
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({-1, 0, -5}, {0, 0, 1}, 3.0f));
    EXPECT_EQ(Count(entries, "volume.exit"), 0);
    boxes[0]->SetActive(true);
    Steps(1);
    EXPECT_EQ(Count(entries, "volume.enter"), 61);
    EXPECT_TRUE(Physics::Raycast({-1, 0, -5}, {0, 0, 1}, 6.0f));

    // A parked collider that is destroyed leaves at once.
    DestroyImmediate(*boxes[1]);
    EXPECT_TRUE(world.Validate());
    Steps(1);
    EXPECT_EQ(world.ColliderCount(), 2u);
}

// A pooled tile with a kinematic body (a cube to collect): switched off and on again it keeps
// its body and its Bullet object, and comes back where it is placed, still kinematic.
TEST_F(Triggers, APooledTileWithABodyComesBackWithoutBuildingAnything) {
    Box("Road", {0, -0.5f, 0}, {4, 1, 40});
    GameObject& cube = Box("Cube", {0, 0, 0}, Vector3::One(), Body::Kinematic, true);
    cube.AddComponent<TriggerLog>(entries, "cube");
    Steps(2);
    ASSERT_EQ(Count(entries, "cube.enter", "Road"), 1);
    const std::uint64_t built = world.ObjectsBuilt();
    for (int round = 1; round <= 3; ++round) {
        cube.SetActive(false);
        EXPECT_EQ(world.BodyCount(), 0u);
        EXPECT_EQ(world.ColliderCount(), 1u);
        cube.GetTransform().SetPosition({0, 0, 5.0f * float(round)});
        cube.SetActive(true);
        Steps(1);
        EXPECT_EQ(Count(entries, "cube.enter", "Road"), 1 + round);
        EXPECT_EQ(Physics::OverlapSphere({0, 0.3f, 5.0f * float(round)}, 0.1f).size(), 1u);
        EXPECT_EQ(world.BodyCount(), 1u);
    }
    EXPECT_EQ(world.ObjectsBuilt(), built);

    // Its body alone switched off: a static trigger on a static road hears nothing; back on,
    // the tile is kinematic again.
    Rigidbody& body = *cube.GetComponent<Rigidbody>();
    body.SetEnabled(false);
    Steps(3);
    const int heard = static_cast<int>(entries.size());
    Steps(3);
    EXPECT_EQ(static_cast<int>(entries.size()), heard);
    body.SetEnabled(true);
    Steps(1);
    EXPECT_EQ(Count(entries, "cube.enter", "Road"), 5);

    // Made dynamic while switched off, it falls once back on.
    cube.SetActive(false);
    body.SetIsKinematic(false);
    cube.GetTransform().SetPosition({20, 5, 0});
    cube.SetActive(true);
    Steps(30);
    EXPECT_LT(cube.GetTransform().Position().y, 4.0f);

    // Destroyed while switched off, it leaves at once.
    cube.SetActive(false);
    body.SetIsKinematic(true);
    DestroyImmediate(cube);
    EXPECT_TRUE(world.Validate());
    EXPECT_EQ(world.BodyCount(), 0u);
    EXPECT_EQ(world.ColliderCount(), 1u);
}

// A level laid out again where it lay: kinematic tiles switched on where they stood keep to the
// broadphase's settled tree, and still meet both what they met before and what came meanwhile.
TEST_F(Triggers, TilesEnabledAgainWhereTheyStoodMeetWhatIsThereWithoutMovingInTheBroadphase) {
    Box("Road", {0, -0.5f, 0}, {4, 1, 400});
    GameObject& sweeper = Box("Sweeper", {0, 0, -20}, Vector3::One(), Body::Kinematic, true);
    std::vector<GameObject*> tiles;
    for (int i = 0; i < 80; ++i) { // more than one batch
        tiles.push_back(&Box("Tile" + std::to_string(i), {0, 0, 2.0f * float(i)}, {0.5f, 0.5f, 0.5f},
                             Body::Kinematic, true));
        tiles.back()->AddComponent<TriggerLog>(entries, "tile");
    }
    Steps(4);
    ASSERT_EQ(Count(entries, "tile.enter", "Road"), 80);
    ASSERT_EQ(world.MovingProxies(), 0u);

    for (GameObject* t : tiles)
        t->SetActive(false);
    sweeper.GetTransform().SetPosition({0, 0, 0}); // onto the first tile's spot while it is off
    Steps(4);
    for (GameObject* t : tiles)
        t->SetActive(true);
    Steps(1);
    EXPECT_EQ(world.MovingProxies(), 0u);
    EXPECT_EQ(Count(entries, "tile.enter", "Road"), 160);
    EXPECT_EQ(Count(entries, "tile.enter", "Sweeper"), 1);
    EXPECT_EQ(Count(entries, "tile.exit"), 0);

    // Off, then on again somewhere else: into the moving tree, and out of the old overlap.
    tiles[0]->SetActive(false);
    tiles[0]->GetTransform().SetPosition({0, 5, 0});
    tiles[0]->SetActive(true);
    Steps(1);
    EXPECT_EQ(world.MovingProxies(), 1u);
    EXPECT_EQ(Count(entries, "tile.enter"), 161);
    EXPECT_EQ(Count(entries, "tile.exit"), 0);
    EXPECT_EQ(Physics::OverlapSphere({0, 5, 0}, 0.1f).size(), 1u);
}

// Statics moved under switched-off tiles while the tiles were off (a road laid out again in
// another order): the tiles, switched on where they stood, enter them. A few moved statics look
// up their own pairs, many leave it to the tiles; both ways are taken.
TEST_F(Triggers, TilesSwitchedOnWhereTheyStoodMeetStaticsMovedUnderThemMeanwhile) {
    for (int plates : {1, 120}) {
        SCOPED_TRACE(plates);
        std::vector<GameObject*> tiles, road;
        for (int i = 0; i < 40; ++i) {
            tiles.push_back(&Box("Tile", {0, 0, 2.0f * float(i)}, {0.5f, 0.5f, 0.5f}, Body::Kinematic, true));
            tiles.back()->AddComponent<TriggerLog>(entries, "tile");
        }
        for (int i = 0; i < plates; ++i)
            road.push_back(&Box("Plate", {10, 0, 2.0f * float(i)}, {0.5f, 0.5f, 0.5f}));
        Steps(4);
        ASSERT_EQ(Count(entries, "tile.enter", "Plate"), 0);
        for (GameObject* t : tiles)
            t->SetActive(false);
        for (GameObject* p : road) // the first 40 under a tile each, the others out of the way
            p->GetTransform().Translate({p->GetTransform().Position().z < 79 ? -10.0f : 10.0f, 0, 0});
        Steps(2);
        for (GameObject* t : tiles)
            t->SetActive(true);
        Steps(1);
        EXPECT_EQ(Count(entries, "tile.enter", "Plate"), std::min(plates, 40));
        for (GameObject* go : tiles)
            DestroyImmediate(*go);
        for (GameObject* go : road)
            DestroyImmediate(*go);
        entries.clear();
    }
}

// A level's enemies, made and destroyed at every load: parts that were never in a pair (statics
// among statics) leave without a walk over the pair list; one that was in a pair still takes its
// pairs with it, so a trigger made where it stood meets the runner anew, and nothing is heard
// of the one that left.
TEST_F(Triggers, CollidersNeverInAPairLeaveWithoutWalkingThePairList) {
    Box("Road", {0, -0.5f, 0}, {4, 1, 40});
    GameObject& runner = Box("Runner", {0, 0.5f, 0}, Vector3::One(), Body::Kinematic, true);
    runner.AddComponent<TriggerLog>(entries, "runner");
    for (int load = 0; load < 3; ++load) {
        SCOPED_TRACE(load);
        std::vector<GameObject*> parts;
        for (int i = 0; i < 30; ++i) // on the road and on each other, away from the runner
            parts.push_back(&Box("Part", {0, 0.2f * float(i % 3), 5.0f + 0.5f * float(i)}));
        GameObject& spike = Box("Spike", {0, 0.5f, 0}, Vector3::One(), Body::None, true);
        Steps(2);
        ASSERT_EQ(Count(entries, "runner.enter", "Spike"), 1);
        const std::uint64_t walks = world.PairListWalks();
        for (GameObject* part : parts)
            DestroyImmediate(*part);
        EXPECT_EQ(world.PairListWalks(), walks);
        DestroyImmediate(spike);
        EXPECT_GT(world.PairListWalks(), walks);
        Steps(2);
        EXPECT_EQ(Count(entries, "runner.enter", "Spike"), 1);
        EXPECT_EQ(Count(entries, "runner.exit", "Spike"), 0);
        entries.clear();
    }
}

// A long level's far tiles: idle (asleep, in no pair) they leave the lists every step walks, and
// they still meet what comes to them, answer queries, move when moved, and go or come as usual.
TEST_F(Triggers, IdleObjectsCostAStepNothingAndStillMeetWhatComes) {
    std::vector<GameObject*> boxes, coins;
    for (int i = 0; i < 12; ++i) {
        const float z = 4.0f + 3.0f * static_cast<float>(i);
        boxes.push_back(&Box("Box" + std::to_string(i), {0, 0, z}));
        coins.push_back(&Ball("Coin" + std::to_string(i), {5, 0, z}, 0.4f, Body::Kinematic, true));
        coins.back()->AddComponent<TriggerLog>(entries, coins.back()->Name());
    }
    GameObject& volume = Box("Volume", {0, 0, 0}, Vector3::One(), Body::Kinematic, true);
    volume.AddComponent<TriggerLog>(entries, "volume");
    Steps(180); // everything falls asleep
    EXPECT_EQ(world.SteppedObjects(), 0u) << "of " << world.ColliderCount();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 7}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->Name(), "Box1");
    coins[7]->AddComponent<Mover>(Vector3(0.01f, 0, 0));
    Steps(2);
    EXPECT_EQ(world.SteppedObjects(), 1u) << "a kinematic body moved is stepped again";

    // The gone and the new among the idle.
    Destroy(*boxes[5]);
    Box("Late", {0, 0, 19.5f});
    coins[3]->GetTransform().SetPosition({0, 0, 14.5f}); // moved into the volume's way
    volume.AddComponent<Mover>(Vector3(0, 0, 0.2f));
    Steps(250);
    EXPECT_EQ(Count(entries, "volume.enter"), 13) << "11 boxes, the late one and the coin moved";
    EXPECT_EQ(Count(entries, "volume.exit"), 13);
    EXPECT_EQ(Count(entries, "Coin3.enter", "Volume"), 1);
    EXPECT_EQ(Count(entries, "volume.enter", "Box5"), 0);
    EXPECT_EQ(Count(entries, "volume.enter", "Coin4"), 0) << "the coins off its way stay untouched";
}

// Kinematic bodies go in any order (the first, the last, one from the middle, several in one
// frame, between new ones): the others keep stepping, fall asleep, answer queries and wake when
// moved.
TEST_F(Triggers, KinematicBodiesDestroyedInAnyOrderLeaveTheOthersWhole) {
    std::vector<GameObject*> coins;
    const auto add = [&] {
        const float z = 3.0f * static_cast<float>(coins.size());
        coins.push_back(&Ball("Coin" + std::to_string(coins.size()), {0, 0, z}, 0.4f, Body::Kinematic, true));
    };
    for (int i = 0; i < 10; ++i)
        add();
    Steps(2);
    const auto destroy = [&](std::initializer_list<std::size_t> gone) {
        for (std::size_t i : gone) {
            Destroy(*coins[i]);
            coins[i] = nullptr;
        }
        Steps(1);
    };
    destroy({0}); // the last one takes its place
    add();
    add();
    Steps(1);
    destroy({9}); // the one that moved, its old place now a new one's
    destroy({11});
    destroy({4});
    destroy({2, 6, 3});
    Steps(180);
    EXPECT_EQ(world.ColliderCount(), 5u);
    EXPECT_EQ(world.SteppedObjects(), 0u) << "every body left fell asleep";
    for (std::size_t i = 0; i < coins.size(); ++i) {
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 5, 3.0f * static_cast<float>(i)}, {0, -1, 0}, hit);
        EXPECT_EQ(found, coins[i] != nullptr) << "coin " << i;
    }
    coins[5]->AddComponent<Mover>(Vector3(0.01f, 0, 0));
    Steps(2);
    EXPECT_EQ(world.SteppedObjects(), 1u);
}
