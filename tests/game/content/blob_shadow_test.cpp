// The blob shadow: on the ground under its target wherever it goes, narrower as the target
// rises, hidden while the target is away or sunk under the ground, gone with it; on the surface under its
// target (a block's top, not the track below it), hidden over a gap, gone at once with its level.
#include <gtest/gtest.h>

#include "content/common/BlobShadow.h"
#include "content/course/CourseParts.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "tests/platform/physics/PhysicsFixture.h"
#include "tests/support/EngineTest.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

class BlobShadowTest : public enginetest::EngineTest {};

TEST_F(BlobShadowTest, LiesUnderItsTargetNarrowsAsItRisesAndHidesWhileItIsAwayAndGoesWithIt) {
    GameObject& runner = GameObject::Create("Runner");
    runner.GetTransform().SetPosition({2, 0.5f, 7});
    content::BlobShadow& shadow = content::AddBlobShadow(runner.GetTransform(), 1.0f, 0.0f, 0.5f);
    const engine::Transform& disc = shadow.GetTransform();
    const auto* renderer = shadow.GetComponent<engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(disc.Position(), Vector3(2, content::BlobShadowAbove, 7)) << "in place before the first frame";
    EXPECT_FLOAT_EQ(disc.LocalScale().x, 2.0f) << "full width with the target standing";

    runner.GetTransform().SetPosition({-3, 6.5f, 40}); // moved on and risen six units
    Frames(1);
    EXPECT_EQ(disc.Position(), Vector3(-3, content::BlobShadowAbove, 40))
        << "on the ground, not at the target's height";
    EXPECT_FLOAT_EQ(disc.LocalScale().x, 1.0f) << "half as wide six units up";
    EXPECT_EQ(disc.LocalScale().y, 1);

    runner.GetTransform().SetPosition({-3, -1, 41}); // sunk through the road
    Frames(1);
    EXPECT_FALSE(renderer->Enabled()) << "nothing over the road to cast it";
    runner.GetTransform().SetPosition({-3, 6.5f, 40});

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

class SurfaceShadow : public physicstest::PhysicsTest {};

TEST_F(SurfaceShadow, FollowsAShuttlingBlockOnTheTrackAndARiderOnItsTopAndGoesWithTheLevel) {
    using content::BlobShadowAbove;
    using physicstest::Body;
    // A track whose top is y = 0 from z 0 to 20, under a trigger zone as tall as the course's.
    GameObject& level = GameObject::Create("Course");
    Transform& root = level.GetTransform();
    Box("Ground", {0, -0.5f, 10}, {6, 1, 20}).GetTransform().SetParent(&root, true);
    Box("Zone", {0, 1.5f, 10}, {6, 3, 20}, Body::None, true).GetTransform().SetParent(&root, true);
    GameObject& mover = Box("Mover", {-2.1f, 0.6f, 5}, {1.6f, 1.2f, 1.2f}, Body::Kinematic);
    mover.GetTransform().SetParent(&root, true);
    auto& shuttle = mover.AddComponent<content::course::Shuttle>();
    shuttle.from = {-2.1f, 0.6f, 5};
    shuttle.to = {2.1f, 0.6f, 5};
    shuttle.speed = 1.5f;
    GameObject& rider = GameObject::Create("Rider", mover.GetTransform());
    rider.GetTransform().SetLocalPosition({0, 1.0f, 0}); // 0.4 over the block's top
    content::BlobShadow& under = content::AddSurfaceShadow(mover.GetTransform(), 0.95f, 0.6f, &root);
    content::BlobShadow& riding = content::AddSurfaceShadow(rider.GetTransform(), 0.4f, 0.35f, &root);
    const auto* underDrawn = under.GetComponent<engine::Renderer>();
    const auto* ridingDrawn = riding.GetComponent<engine::Renderer>();

    float lastX = mover.GetTransform().Position().x;
    for (int i = 0; i < 4; ++i) {
        Frames(20);
        const Vector3 at = mover.GetTransform().Position();
        ASSERT_GT(at.x, lastX + 0.3f) << "the block shuttles on";
        lastX = at.x;
        const Vector3 on = under.GetTransform().Position();
        EXPECT_NEAR(on.x, at.x, 1e-4f);
        EXPECT_NEAR(on.z, at.z, 1e-4f);
        EXPECT_NEAR(on.y, BlobShadowAbove, 1e-4f) << "on the track under the block, not in the zone";
        EXPECT_FLOAT_EQ(under.GetTransform().LocalScale().x, 1.9f) << "full size: the block stands";
        const Vector3 top = riding.GetTransform().Position();
        EXPECT_NEAR(top.x, at.x, 1e-4f);
        EXPECT_NEAR(top.y, 1.2f + BlobShadowAbove, 1e-4f) << "on the block's top, not on the track";
        EXPECT_TRUE(underDrawn->Enabled());
        EXPECT_TRUE(ridingDrawn->Enabled());
    }

    // Carried past the track's end: nothing under the block, so its shadow does not float where
    // the track was; the rider still has the block under it.
    shuttle.from = {-0.1f, 0.6f, 24};
    shuttle.to = {0.1f, 0.6f, 24};
    Frames(1);
    EXPECT_FALSE(underDrawn->Enabled());
    EXPECT_TRUE(ridingDrawn->Enabled());
    EXPECT_NEAR(riding.GetTransform().Position().y, 1.2f + BlobShadowAbove, 1e-4f);
    shuttle.from = {-0.1f, 0.6f, 12};
    shuttle.to = {0.1f, 0.6f, 12};
    Frames(1);
    EXPECT_TRUE(underDrawn->Enabled());
    EXPECT_NEAR(under.GetTransform().Position().z, 12, 1e-4f);

    // A reset tears the level down at once: the shadows go with it, not a frame later.
    const engine::Ref<GameObject> a(under.GetGameObject()), b(riding.GetGameObject());
    engine::DestroyImmediate(level);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}
