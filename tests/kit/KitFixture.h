// KitFixture: a headless runtime with every engine service, a main camera looking along +z,
// a floor at y = 0 and a kit character standing on it (capsule, movement controller,
// carrying with a reach volume, character controls, the touch input source, an animator),
// with the game flow's phase flags set to "running" unless a test clears them.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "game/flow/GameManager.h"
#include "kit/carry/HoldObjects.h"
#include "kit/controls/CharacterControls.h"
#include "kit/input/MobilePlayerInput.h"
#include "kit/movement/KitNames.h"
#include "kit/movement/MovementCharacterController.h"
#include "platform/app/EngineServices.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "tests/support/EngineTest.h"

namespace kittest {

struct Character {
    engine::GameObject* object = nullptr;
    Gulfway::MovementCharacterController* movement = nullptr;
    Gulfway::HoldObjects* hold = nullptr;
    Gulfway::CharacterControls* controls = nullptr;
    Gulfway::MobilePlayerInput* input = nullptr;
    engine::CharacterController* capsule = nullptr;
    engine::Animator* animator = nullptr;
    engine::Transform* carryPoint = nullptr;
};

class KitFixture : public enginetest::EngineTest {
protected:
    KitFixture() {
        SetRunning(true);
        services = std::make_unique<engine::EngineServices>(runtime);
        engine::GameObject& camera = engine::GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<engine::Camera>();
        camera.GetTransform().SetPosition({0, 5, -8});
    }
    ~KitFixture() override {
        EXPECT_TRUE(services->Validate()) << "the engine's tables after the test";
        runtime.DestroySceneObjects();
        services.reset();
        SetRunning(false);
    }

    static void SetRunning(bool running) {
        GameManager::isGameStarted = running;
        GameManager::isGameFailed = GameManager::isGameSucceed = false;
    }

    /// A static box of `size` centred at `position`.
    static engine::GameObject& Block(const char* name, engine::Vector3 position, engine::Vector3 size) {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.GetTransform().SetPosition(position);
        go.AddComponent<engine::BoxCollider>(size);
        return go;
    }

    /// A trigger volume carrying component T, centred at `position`.
    template <class T>
    static T& Zone(engine::Vector3 position, engine::Vector3 size = {2, 2, 2}) {
        engine::GameObject& go = engine::GameObject::Create("Zone");
        go.GetTransform().SetPosition(position);
        go.AddComponent<engine::BoxCollider>(size).SetIsTrigger(true);
        return go.AddComponent<T>();
    }

    static engine::GameObject& Floor() { return Block("Floor", {0, -0.5f, 0}, {200, 1, 400}); }

    /// The character standing at `feet` (its capsule centre 1 above).
    static Character MakeCharacter(engine::Vector3 feet = {0, 0, 0}) {
        Character c;
        engine::GameObject& go = engine::GameObject::Create("Player");
        c.object = &go;
        go.SetActive(false); // every component wakes once all are on, as in a scene build
        go.SetTag(std::string(Gulfway::KitNames::PlayerTag));
        go.SetLayer(engine::Physics::IgnoreRaycastLayer); // its own ground ray must not see it
        go.GetTransform().SetPosition(feet + engine::Vector3(0, 1.02f, 0));
        c.capsule = &go.AddComponent<engine::CharacterController>();
        auto& reach = go.AddComponent<engine::BoxCollider>(engine::Vector3(2.4f, 2.4f, 2.4f));
        reach.SetIsTrigger(true); // down to below the feet, so what it stands on is in reach
        reach.SetCenter({0, -0.4f, 0});
        c.animator = &go.AddComponent<engine::Animator>();
        c.input = &go.AddComponent<Gulfway::MobilePlayerInput>();
        c.movement = &go.AddComponent<Gulfway::MovementCharacterController>();
        c.movement->PlayerAnimator = *c.animator;
        engine::GameObject& carry = engine::GameObject::Create("CarryPoint", go.GetTransform());
        carry.GetTransform().SetLocalPosition({0, 1.4f, 0.6f});
        c.carryPoint = &carry.GetTransform();
        c.hold = &go.AddComponent<Gulfway::HoldObjects>();
        c.hold->CarryPosition = *c.carryPoint;
        c.hold->CarryMovementSpeed = 2;
        c.controls = &go.AddComponent<Gulfway::CharacterControls>();
        go.SetActive(true);
        return c;
    }

    /// Frames until the character reports ground (at most 120).
    void Settle(const Character& c) {
        driver.RunUntil([&] { return c.movement->IsGrounded() && c.capsule->IsGrounded(); }, 120);
    }

    std::unique_ptr<engine::EngineServices> services;
};

} // namespace kittest
