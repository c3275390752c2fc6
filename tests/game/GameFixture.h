// GameFixture: a headless game runtime for the runner's tests: every engine service (settings
// in memory, analytics recorded, audio recorded by the null backend), the framework's
// start-up hook, the content registered with the given level images, and the runner scene.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/runner/PoolWarmUp.h"
#include "content/runner/RunnerScene.h"
#include "framework/AutoLoader.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelsManager.h"
#include "game/level/LevelTiles.h"
#include "platform/app/EngineServices.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Texture.h"
#include "tests/support/EngineTest.h"

namespace gametest {

/// A level image from rows of text, top row first: '.' empty, 'c' cube, 'o' coin, 'w' wall
/// (the first wall colour), 'W' water, 'F' finish, 'S' separator, 's' small separator,
/// 'x' finish blank, 'e' enemy (0, 0, 0).
[[nodiscard]] inline std::shared_ptr<engine::Texture>
LevelFromRows(const std::vector<std::string>& rows, engine::Color32 wall = {255, 0, 255, 255}) {
    const int h = static_cast<int>(rows.size());
    const int w = h ? static_cast<int>(rows[0].size()) : 0;
    auto texture = std::make_shared<engine::Texture>(w, h, engine::Color32(0, 0, 0, 0));
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            engine::Color32 c(0, 0, 0, 0);
            switch (rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)]) {
            case 'c':
                c = LevelTiles::CubeColor;
                break;
            case 'o':
                c = LevelTiles::CoinColor;
                break;
            case 'w':
                c = wall;
                break;
            case 'W':
                c = LevelTiles::WaterColor;
                break;
            case 'F':
                c = LevelTiles::FinishColor;
                break;
            case 'S':
                c = LevelTiles::SeparatorColor;
                break;
            case 's':
                c = LevelTiles::SmallSeparatorColor;
                break;
            case 'x':
                c = LevelTiles::FinishBlankColor;
                break;
            case 'e':
                c = {0, 0, 0, 255};
                break;
            default:
                break;
            }
            texture->SetPixel(x, h - 1 - row, c); // images are stored bottom row first
        }
    }
    return texture;
}

class GameFixture : public enginetest::EngineTest {
protected:
    /// Services up and the hook run; call LoadRunner to build the scene.
    GameFixture() {
        GameManager::isGameStarted = GameManager::isGameFailed = GameManager::isGameSucceed = false;
        Gulfway::LevelsManager::currentLevelIndex = 0;
        services = std::make_unique<engine::EngineServices>(
            runtime, engine::EngineOptions{.memorySettings = settingsData});
        engine::Application::SetDataPath(content::DefaultAssetsDir().string()); // as RegisterAll does
        Torvane::Core::AutoLoader::LoadAutoLoadableObjects();
    }
    ~GameFixture() override {
        EXPECT_TRUE(services->Validate()) << "the engine's tables after the test";
        runtime.DestroySceneObjects();
        services.reset();
    }

    /// Registers the runner with `levels` and loads it (the scene-load reset runs at once), its
    /// pools filled before the first frame as a window's start fills them.
    void LoadRunner(std::vector<std::shared_ptr<const engine::Texture>> levels) {
        content::runner::Register(std::move(levels));
        engine::SceneManager::LoadScene(content::runner::SceneName);
        if (auto* warmUp = PoolWarmUp())
            while (warmUp->WarmSome(std::numeric_limits<std::size_t>::max())) {
            }
    }

    /// The runner scene's pool filler; null in another scene.
    [[nodiscard]] static content::runner::PoolWarmUp* PoolWarmUp() {
        engine::GameObject* pools = engine::GameObject::Find(content::runner::PoolsName);
        return pools ? pools->GetComponent<content::runner::PoolWarmUp>() : nullptr;
    }

    /// A press and release at the screen centre, seen by the next frame.
    void Tap() {
        const engine::Vector2 centre(static_cast<float>(engine::Screen::Width()) / 2,
                                     static_cast<float>(engine::Screen::Height()) / 2);
        services->input.QueuePointerDown(centre);
        services->input.QueuePointerUp(centre);
    }

    /// Shared by every store this test creates, so a test can "restart the process".
    std::shared_ptr<std::map<std::string, engine::SettingValue, std::less<>>> settingsData =
        std::make_shared<std::map<std::string, engine::SettingValue, std::less<>>>();
    std::unique_ptr<engine::EngineServices> services;
};

} // namespace gametest
