// Shared set-up of the physics tests: a world on the test's runtime, one physics step per frame,
// and small builders for the objects the tests need.
#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

namespace physicstest {

enum class Body { None, Kinematic, Dynamic };

class PhysicsTest : public enginetest::EngineTest {
protected:
    PhysicsTest() { engine::Time::SetFixedDeltaTime(engine::HeadlessDriver::DefaultFrameTime); }

    /// Whatever a test did, the record tables and their links to the components stay consistent.
    void TearDown() override {
        EXPECT_TRUE(world.Validate());
        EXPECT_TRUE(engine::ObjectTable::Validate());
    }

    /// n frames, one physics step each.
    void Steps(int n) { Frames(n); }

    static engine::GameObject& Box(const std::string& name, engine::Vector3 position,
                                   engine::Vector3 size = engine::Vector3::One(), Body body = Body::None,
                                   bool trigger = false, int layer = 0) {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.SetLayer(layer);
        go.GetTransform().SetPosition(position);
        auto& box = go.AddComponent<engine::BoxCollider>(size);
        box.SetIsTrigger(trigger);
        AddBody(go, body);
        return go;
    }

    static engine::GameObject& Ball(const std::string& name, engine::Vector3 position, float radius,
                                    Body body = Body::None, bool trigger = false) {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.GetTransform().SetPosition(position);
        go.AddComponent<engine::SphereCollider>(radius).SetIsTrigger(trigger);
        AddBody(go, body);
        return go;
    }

    static void AddBody(engine::GameObject& go, Body body) {
        if (body == Body::None) return;
        auto& rb = go.AddComponent<engine::Rigidbody>();
        rb.SetIsKinematic(body == Body::Kinematic);
    }

    engine::PhysicsWorld world{runtime};
};

} // namespace physicstest
