// HoleTestKit: a headless runtime with every engine service, small pooled templates for the
// road and the three obstacle types (registered before the framework's start-up hook, as the
// build's resources are), the track settings, the progress store and a runner player.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/AutoLoader.h"
#include "framework/Events.h"
#include "framework/PoolsManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/Player.h"
#include "platform/app/EngineServices.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "template/obstacles/Obstacle.h"
#include "template/settings/GenerationManager.h"
#include "template/track/Road.h"
#include "tests/support/EngineTest.h"

namespace holetest {

/// A cube-shaped obstacle body: a unit box collider and a dynamic rigid body.
inline void AddBody(engine::GameObject& go) {
    go.AddComponent<engine::BoxCollider>(engine::Vector3(0.6f, 0.6f, 0.6f));
    go.AddComponent<engine::Rigidbody>();
}

/// The pooled templates: "Road", "Cube" (ObstacleCube), "Black" (ObstacleBlack, layer 3) and
/// "Coin" (ObstacleCoin).
inline void RegisterPoolTemplates() {
    using engine::Template;
    engine::Resources::Register("HoleTest/Road",
                                std::make_shared<Template>("Road", [](engine::GameObject& root) {
                                    root.AddComponent<Gulfway::Road>();
                                }));
    engine::Resources::Register("HoleTest/Cube",
                                std::make_shared<Template>("Cube", [](engine::GameObject& root) {
                                    AddBody(root);
                                    root.AddComponent<Gulfway::ObstacleCube>();
                                }));
    engine::Resources::Register("HoleTest/Black",
                                std::make_shared<Template>("Black", [](engine::GameObject& root) {
                                    root.SetLayer(3);
                                    AddBody(root);
                                    root.AddComponent<Gulfway::ObstacleBlack>();
                                }));
    engine::Resources::Register("HoleTest/Coin",
                                std::make_shared<Template>("Coin", [](engine::GameObject& root) {
                                    AddBody(root);
                                    root.AddComponent<Gulfway::ObstacleCoin>();
                                }));
}

/// An object named `name` whose components `fill` adds and configures before any of them wakes
/// (as a scene build does).
inline engine::GameObject& Built(std::string name, const std::function<void(engine::GameObject&)>& fill) {
    engine::GameObject& go = engine::GameObject::Create(std::move(name));
    go.SetActive(false);
    fill(go);
    go.SetActive(true);
    return go;
}

class HoleTest : public enginetest::EngineTest {
protected:
    HoleTest() {
        GameManager::isGameStarted = GameManager::isGameFailed = GameManager::isGameSucceed = false;
        Gulfway::LevelsManager::currentLevelIndex = 0;
        engine::Resources::Clear();
        RegisterPoolTemplates();
        services = std::make_unique<engine::EngineServices>(runtime);
        Torvane::Core::AutoLoader::LoadAutoLoadableObjects();
    }
    ~HoleTest() override {
        EXPECT_TRUE(services->Validate()) << "the engine's tables after the test";
        runtime.DestroySceneObjects();
        services.reset();
        engine::Resources::Clear();
    }

    /// The managers with `settings` and a player at z = 0 (names like the scene's).
    void BuildTrack(std::shared_ptr<Gulfway::GenerationSettings> settings) {
        settings->OnValidate();
        generation = settings;
        Built("Managers", [&](engine::GameObject& managers) {
            managers.AddComponent<Gulfway::GenerationManager>().generationSettings = settings;
            managers.AddComponent<Gulfway::LevelsManager>();
        });
        player = &engine::GameObject::Create("Player").AddComponent<Player>();
    }

    /// A settings asset: road from `startRoad` in pieces of `roadLength`, sets from
    /// `startObstacles` every `distance`, with the given levels.
    static std::shared_ptr<Gulfway::GenerationSettings>
    Settings(int startRoad, int roadLength, int startObstacles, int distance,
             std::vector<Gulfway::LevelInfo> levels = {{}}) {
        auto s = std::make_shared<Gulfway::GenerationSettings>();
        s->name = "TestSettings";
        s->startRoadPosition = startRoad;
        s->roadLength = roadLength;
        s->startObstaclesPosition = startObstacles;
        s->distanceBetweenObstacles = distance;
        s->levels = std::move(levels);
        return s;
    }

    /// The reset of the game flow: pre, then post.
    static void Reset() {
        Torvane::Events::GamePreReset.Call();
        Torvane::Events::GamePostReset.Call();
    }

    void SetPlayerZ(float z) { player->SetPositionZ(z); }

    template <class T>
    [[nodiscard]] static std::size_t Active() {
        return Torvane::Pool::PoolsManager::GetActiveElements<T>().size();
    }

    std::unique_ptr<engine::EngineServices> services;
    std::shared_ptr<Gulfway::GenerationSettings> generation;
    Player* player = nullptr;
};

} // namespace holetest
