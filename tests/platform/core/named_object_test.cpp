// A kept handle to the active object of a name answers as a fresh search would.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/NamedObject.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

struct NamedObjects : EngineTest {};

TEST_F(NamedObjects, FindsAgainWhenTheKeptObjectIsSwitchedOffRenamedOrDestroyed) {
    const NamedObject hole("Hole");
    EXPECT_EQ(hole.Get(), nullptr);
    GameObject& first = GameObject::Create("Hole");
    GameObject& second = GameObject::Create("Hole");
    GameObject* kept = hole.Get();
    ASSERT_NE(kept, nullptr);
    GameObject& other = kept == &first ? second : first;
    EXPECT_EQ(hole.Get(), kept); // still active and named: kept

    kept->SetActive(false);
    EXPECT_EQ(hole.Get(), &other);
    kept->SetActive(true);
    other.SetName("Gone");
    EXPECT_EQ(hole.Get(), kept);
    DestroyImmediate(*kept);
    EXPECT_EQ(hole.Get(), nullptr);
    other.SetName("Hole");
    EXPECT_EQ(hole.Get(), &other);
}

} // namespace
