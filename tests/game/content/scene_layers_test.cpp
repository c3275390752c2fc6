// Each scene sets up its own physics layers when it is built: loaded after another game's
// scene, it has the names and the collision matrix a fresh start gives it, and nothing of the
// other game's.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "content/course/CourseScene.h"
#include "content/hole/HoleScene.h"
#include "content/runner/RunnerLayers.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Physics.h"
#include "template/obstacles/GameLayers.h"
#include "tests/game/GameFixture.h"

using namespace engine;

namespace {

struct Layers {
    std::array<std::string, 32> names;
    std::array<std::uint32_t, 32> meets{};
    bool operator==(const Layers&) const = default;
};

Layers Current() {
    Layers l;
    for (int a = 0; a < 32; ++a) {
        l.names[static_cast<std::size_t>(a)] = LayerMask::LayerToName(a);
        for (int b = 0; b < 32; ++b)
            if (!Physics::GetIgnoreLayerCollision(a, b))
                l.meets[static_cast<std::size_t>(a)] |= LayerMask::Bit(b);
    }
    return l;
}

class SceneLayers : public gametest::GameFixture {
protected:
    SceneLayers() {
        content::hole::Register();
        content::course::Register();
    }
    Layers Load(const char* scene) {
        SceneManager::LoadScene(scene);
        Frames(1);
        return Current();
    }
    Layers LoadRunnerScene() {
        LoadRunner({gametest::LevelFromRows({"....", "....", "....", "...."})});
        Frames(1);
        return Current();
    }
};

} // namespace

TEST_F(SceneLayers, EachSceneHasTheLayersOfAFreshStartWhateverWasLoadedBefore) {
    const Layers hole = Load(content::hole::SceneName);
    EXPECT_EQ(LayerMask::LayerToName(Gulfway::GameLayers::Magnet), "Magnet");
    EXPECT_EQ(LayerMask::LayerToName(content::runner::layers::Decor), "") << "the runner's own layer";
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(content::runner::layers::Decor, 0));

    const Layers runner = LoadRunnerScene();
    EXPECT_NE(runner, hole);
    EXPECT_EQ(LayerMask::LayerToName(Gulfway::GameLayers::Magnet), "") << "the hole's own layer";
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(Gulfway::GameLayers::Magnet, layers::Cube));

    // The course declares no layers beyond the engine's: those names only, every pair meets.
    const Layers course = Load(content::course::SceneName);
    Layers engineOnly;
    engineOnly.meets.fill(LayerMask::All);
    engineOnly.names[0] = "Default";
    engineOnly.names[1] = "TransparentFX";
    engineOnly.names[2] = "Ignore Raycast";
    engineOnly.names[4] = "Water";
    engineOnly.names[LayerMask::UILayer] = "UI";
    EXPECT_EQ(course, engineOnly);

    EXPECT_EQ(Load(content::hole::SceneName), hole);
    EXPECT_EQ(LoadRunnerScene(), runner);
    EXPECT_EQ(Load(content::hole::SceneName), hole);
}
