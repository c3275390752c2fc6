// The coins' turns follow the camera: on a level longer than the camera sees, the far coins'
// turns sleep, and every coin the camera could draw is turned as if none had ever slept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/Names.h"
#include "game/common/UI.h"
#include "game/flow/GameManager.h"
#include "game/stack/RotateCoin.h"
#include "game/stack/TurnWindow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "tests/game/GameFixture.h"

using engine::GameObject;
using engine::Transform;

namespace {

class TurnWindowTest : public gametest::GameFixture {
protected:
    // Coins every fifth column of the leftmost lane (the runner keeps to the second) for
    // 1,200 units of road, far more than the camera reaches.
    TurnWindowTest() {
        std::string coins;
        for (int x = 0; x < 400; ++x)
            coins += x % 5 == 4 ? 'o' : '.';
        const std::string empty(coins.size(), '.');
        LoadRunner({gametest::LevelFromRows({coins, empty, empty, empty})});
        Frames(2);
        GameObject* loader = GameObject::Find(names::LevelLoader);
        window = loader ? loader->GetComponent<TurnWindow>() : nullptr;
    }

    // Every coin laid out whose turn the camera could see stands at the same turn (all began
    // turning in the same frame); returns how many were checked.
    int ExpectVisibleCoinsTurnedAlike(const char* when) {
        const engine::Camera* camera = engine::Camera::Main();
        UI* ui = UI::In();
        if (!camera || !ui || !ui->coinsHolder) {
            ADD_FAILURE() << "no camera or coins";
            return 0;
        }
        const engine::RenderSystem* render = engine::RenderSystem::Find();
        if (!render) {
            ADD_FAILURE() << "no render system";
            return 0;
        }
        // Past the fog's end a coin shows the fog's colour whatever its turn.
        const float reach = TurnWindow::Reach(*camera, render->FogEnd());
        const float cameraZ = camera->GetTransform().Position().z;
        const Transform* first = nullptr;
        int checked = 0;
        Transform& holder = *ui->coinsHolder;
        for (std::size_t i = 0; i < holder.ChildCount(); ++i) {
            GameObject& coin = holder.GetChild(i).GetGameObject();
            auto* turn = coin.GetComponentInChildren<RotateCoin>();
            if (!coin.ActiveInHierarchy() || !turn) continue;
            const Transform& spin = turn->GetTransform();
            if (std::abs(spin.Position().z - cameraZ) > reach) continue;
            if (!first) first = &spin;
            EXPECT_EQ(spin.Rotation(), first->Rotation())
                << when << ": the coin at z = " << spin.Position().z << ", camera at " << cameraZ;
            ++checked;
        }
        return checked;
    }

    // Coins laid out farther than `distance` along the road from the camera.
    static std::size_t CoinsBeyond(float distance) {
        const float cameraZ = engine::Camera::Main()->GetTransform().Position().z;
        std::size_t n = 0;
        Transform& holder = *UI::In()->coinsHolder;
        for (std::size_t i = 0; i < holder.ChildCount(); ++i) {
            GameObject& coin = holder.GetChild(i).GetGameObject();
            n += coin.ActiveInHierarchy() && std::abs(coin.GetTransform().Position().z - cameraZ) > distance;
        }
        return n;
    }

    TurnWindow* window = nullptr;
};

TEST_F(TurnWindowTest, FarCoinsSleepAndEveryCoinInSightTurnsAsIfNoneHadSlept) {
    ASSERT_NE(window, nullptr);
    Tap(); // start running
    for (int frame = 0; frame < 1500; ++frame) {
        Frames(1);
        if (frame % 100 == 99) {
            EXPECT_GT(ExpectVisibleCoinsTurnedAlike("running"), 10) << frame;
            EXPECT_GE(window->Sleeping(),
                      CoinsBeyond(engine::RenderSystem::Find()->FogEnd() + TurnWindow::Margin))
                << "the coins hidden in the fog sleep";
        }
    }
    ASSERT_TRUE(GameManager::IsRunning());

    // A reset mid-run, with coins asleep: the level laid out again turns as a fresh one.
    GameObject* managers = GameObject::Find("Managers");
    ASSERT_NE(managers, nullptr);
    managers->GetComponent<GameManager>()->ResetGame();
    Frames(3);
    EXPECT_GT(ExpectVisibleCoinsTurnedAlike("after the reset"), 10);
    EXPECT_GT(window->Sleeping(), 0u);
    Tap();
    Frames(600);
    EXPECT_GT(ExpectVisibleCoinsTurnedAlike("running again"), 10);
}

} // namespace
