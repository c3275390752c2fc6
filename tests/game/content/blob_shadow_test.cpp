// The blob shadow: on the ground under its target wherever it goes, narrower as the target
// rises, hidden while the target is away, gone with it.
#include <gtest/gtest.h>

#include "content/common/BlobShadow.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "tests/support/EngineTest.h"

using engine::GameObject;
using engine::Vector3;

class BlobShadowTest : public enginetest::EngineTest {};

TEST_F(BlobShadowTest, LiesUnderItsTargetNarrowsAsItRisesAndHidesWhileItIsAwayAndGoesWithIt) {
    GameObject& runner = GameObject::Create("Runner");
    runner.GetTransform().SetPosition({2, 0.5f, 7});
    content::BlobShadow& shadow = content::AddBlobShadow(runner.GetTransform(), 1.0f, 0.0f, 0.5f);
    const engine::Transform& disc = shadow.GetTransform();
    const auto* renderer = shadow.GetComponent<engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(disc.Position(), Vector3(2, 0.02f, 7)) << "in place before the first frame";
    EXPECT_FLOAT_EQ(disc.LocalScale().x, 2.0f) << "full width with the target standing";

    runner.GetTransform().SetPosition({-3, 6.5f, 40}); // moved on and risen six units
    Frames(1);
    EXPECT_EQ(disc.Position(), Vector3(-3, 0.02f, 40)) << "on the ground, not at the target's height";
    EXPECT_FLOAT_EQ(disc.LocalScale().x, 1.0f) << "half as wide six units up";
    EXPECT_EQ(disc.LocalScale().y, 1);

    runner.SetActive(false);
    Frames(1);
    EXPECT_FALSE(renderer->Enabled());
    runner.SetActive(true);
    Frames(1);
    EXPECT_TRUE(renderer->Enabled());
    const engine::Ref<GameObject> shadowObject(shadow.GetGameObject());
    engine::DestroyImmediate(runner);
    Frames(2);
    EXPECT_FALSE(shadowObject) << "a shadow of nothing goes too";
}
