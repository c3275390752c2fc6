// Object memory is recycled: a destroyed object's memory serves the next object of its kind,
// with no system allocation, while handles to the old object stay empty.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/ObjectMemory.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "tests/platform/support/CountedNew.h"
#include "tests/support/EngineTest.h"

using testalloc::CountAllocations;

using namespace engine;
using enginetest::EngineTest;

namespace {

struct Spinner : Component {
    float turns = 0;
    void Update() override { turns += 1; }
};

struct Fuse : Component {
    float seconds = 0.05f;
    void Start() override {
        Invoke("Blow", seconds, [this] { Destroy(GetGameObject()); });
    }
};

// A shot-like object: a root with its own components and two children with theirs, under a
// name longer than a string keeps inline.
Template ShotTemplate() {
    return Template("A projectile of the gun", [](GameObject& root) {
        root.SetTag("Shot");
        root.AddComponent<Spinner>();
        root.AddComponent<Fuse>();
        for (const char* part : {"The projectile's trail", "The projectile's glow"})
            GameObject::Create(part, root.GetTransform()).AddComponent<Spinner>();
    });
}

} // namespace

class ObjectMemoryTest : public EngineTest {};

TEST_F(ObjectMemoryTest, AnObjectMadeAgainAfterDestructionTakesNoNewMemoryAndOldHandlesStayEmpty) {
    const Template shot = ShotTemplate();
    // Warm-up: the first copies take their memory and grow the runtime's lists.
    for (int i = 0; i < 2; ++i) {
        Ref<GameObject> first(shot.Instantiate());
        Frames(10);
        ASSERT_FALSE(first) << "the fuse must have destroyed the first copies";
    }

    std::vector<Ref<GameObject>> earlier;
    earlier.reserve(20);
    const ObjectMemory::Stats before = ObjectMemory::GetStats();
    long allocations = 0;
    {
        CountAllocations count;
        for (int i = 0; i < 20; ++i) {
            GameObject& go = shot.Instantiate();
            Ref<GameObject> now(go);
            Ref<Spinner> spinner(go.GetComponent<Spinner>());
            Frames(10); // runs, blows its fuse and is destroyed
            EXPECT_FALSE(now);
            EXPECT_FALSE(spinner);
            earlier.push_back(now);
        }
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
    const ObjectMemory::Stats after = ObjectMemory::GetStats();
    EXPECT_EQ(after.chunkBytes, before.chunkBytes);
    EXPECT_GE(after.blocksReused - before.blocksReused, 20u * 10u) << "3 objects, 3 transforms, 4 components";

    // Every handle names its own use of the memory: none reads as a later copy.
    GameObject& live = shot.Instantiate();
    Ref<GameObject> liveRef(live);
    for (const Ref<GameObject>& old : earlier) {
        EXPECT_FALSE(old);
        EXPECT_FALSE(old == liveRef);
    }
    EXPECT_TRUE(liveRef);
    EXPECT_TRUE(ObjectTable::Validate());
}

TEST_F(ObjectMemoryTest, ReusedMemoryDoesNotReviveAHandleToTheObjectThatHeldIt) {
    GameObject& first = GameObject::Create("first");
    Spinner& spinner = first.AddComponent<Spinner>();
    const void* objectMemory = &first;
    const void* componentMemory = &spinner;
    Ref<GameObject> oldObject(first);
    Ref<Spinner> oldSpinner(spinner);
    Destroy(first);
    Frames(1);

    GameObject& second = GameObject::Create("second");
    Spinner& secondSpinner = second.AddComponent<Spinner>();
    // The point of the test: the new objects sit where the old ones were.
    ASSERT_EQ(static_cast<const void*>(&second), objectMemory);
    ASSERT_EQ(static_cast<const void*>(&secondSpinner), componentMemory);
    EXPECT_EQ(oldObject.Get(), nullptr);
    EXPECT_EQ(oldSpinner.Get(), nullptr);
    EXPECT_EQ(Ref<GameObject>(second).Get(), &second);
    EXPECT_EQ(second.Name(), "second");
    EXPECT_EQ(secondSpinner.turns, 0.0f);
}

TEST(ObjectMemory, BlocksAreReusedWithinTheirSizeClassAndLargeOnesGoToTheSystem) {
    struct Case {
        std::size_t first, second; // the second request falls in the first's class
        bool reused;
    };
    for (const Case c : {Case{1, 16, true}, Case{17, 32, true}, Case{1009, 1024, true}, Case{16, 17, false},
                         Case{1025, 1025, false}}) {
        void* a = ObjectMemory::Allocate(c.first);
        const ObjectMemory::Stats before = ObjectMemory::GetStats();
        ObjectMemory::Release(a, c.first);
        void* b = ObjectMemory::Allocate(c.second);
        const ObjectMemory::Stats after = ObjectMemory::GetStats();
        EXPECT_EQ(a == b && after.blocksReused == before.blocksReused + 1, c.reused)
            << c.first << " then " << c.second;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % ObjectMemory::kGranule, 0u);
        if (c.first > ObjectMemory::kMaxBlock) {
            EXPECT_EQ(after.largeRequests, before.largeRequests + 1);
        }
        ObjectMemory::Release(b, c.second);
    }
}
