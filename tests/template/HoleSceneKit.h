// HoleSceneKit: the shipped "Hole" scene in a headless runtime with every engine service:
// the content registered before the framework's start-up hook (as the executable does), the
// scene loaded, taps and drags through the touch pad.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "content/hole/HoleScene.h"
#include "framework/AutoLoader.h"
#include "framework/PoolsManager.h"
#include "game/common/Names.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelsManager.h"
#include "platform/app/EngineServices.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "template/obstacles/Obstacle.h"
#include "template/track/Road.h"
#include "tests/support/EngineTest.h"

namespace holetest {

class HoleScene : public enginetest::EngineTest {
protected:
    HoleScene() {
        GameManager::isGameStarted = GameManager::isGameFailed = GameManager::isGameSucceed = false;
        Gulfway::LevelsManager::currentLevelIndex = 0;
        engine::Resources::Clear();
        services = std::make_unique<engine::EngineServices>(
            runtime, engine::EngineOptions{.memorySettings = settingsData});
        content::hole::Register();
        Torvane::Core::AutoLoader::LoadAutoLoadableObjects();
    }
    ~HoleScene() override {
        EXPECT_TRUE(services->Validate()) << "the engine's tables after the test";
        runtime.DestroySceneObjects();
        services.reset();
        engine::Resources::Clear();
    }

    void Load() { engine::SceneManager::LoadScene(content::hole::SceneName); }

    [[nodiscard]] static engine::Vector2 Centre() {
        return {static_cast<float>(engine::Screen::Width()) / 2,
                static_cast<float>(engine::Screen::Height()) / 2};
    }
    /// A press and release at the screen centre, seen by the next frame.
    void Tap() {
        services->input.QueuePointerDown(Centre());
        services->input.QueuePointerUp(Centre());
    }
    /// Runs frames until `done` holds or `limit` frames have run; the frames run.
    template <class F>
    int RunUntil(F done, int limit) {
        int n = 0;
        while (!done() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }

    [[nodiscard]] static engine::Transform& HoleVisual() {
        return engine::GameObject::Find(content::hole::HoleVisualName)->GetTransform();
    }
    [[nodiscard]] static engine::Transform& Hole() {
        return engine::GameObject::Find(names::Hole)->GetTransform();
    }
    [[nodiscard]] static std::size_t Obstacles() {
        using Torvane::Pool::PoolsManager;
        return PoolsManager::GetActiveElements<Gulfway::ObstacleCube>().size() +
               PoolsManager::GetActiveElements<Gulfway::ObstacleBlack>().size() +
               PoolsManager::GetActiveElements<Gulfway::ObstacleCoin>().size();
    }

    std::shared_ptr<std::map<std::string, engine::SettingValue, std::less<>>> settingsData =
        std::make_shared<std::map<std::string, engine::SettingValue, std::less<>>>();
    std::unique_ptr<engine::EngineServices> services;
};

} // namespace holetest
