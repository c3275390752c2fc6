/*
 * Builds three kinds of obstacle out of scaled meshes and registers each as a template under a
 * path made from a colour. RegisterEnemyTemplates takes builder i, name i and colour i together,
 * so the shared order of the three lists is what ties a colour to a shape. Each builder first
 * gives the root its trigger through StripTrigger and then hangs the drawn parts below it.
 */
#include "content/runner/RunnerEnemies.h"

#include <iterator>
#include <memory>
#include <string>
#include <type_traits>

#include "content/runner/RunnerLayers.h"
#include "content/runner/levels/LevelSource.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"

namespace content::runner {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

void StripTrigger(GameObject& root, Vector3 size, Vector3 center) {
    root.SetLayer(layers::Obstacle);
    auto& box = root.AddComponent<engine::BoxCollider>(size);
    box.SetCenter(center);
    box.SetIsTrigger(true);
}

// A low black block with three red spikes.
void SpikeBlock(const SceneLook& look, GameObject& root) {
    StripTrigger(root, {2.6f, 1.3f, 1.2f}, {0, 0.65f, 0});
    Transform& t = root.GetTransform();
    Part(t, "Base", look.box, look.enemy, {0, 0.3f, 0}, {2.6f, 0.6f, 1.2f});
    for (float x : {-0.85f, 0.0f, 0.85f})
        Part(t, "Spike", look.box, look.enemyAccent, {x, 0.75f, 0}, {0.45f, 0.45f, 0.45f}, {45, 0, 45});
}

// A hurdle: two posts and a striped bar at the tower's height.
void Hurdle(const SceneLook& look, GameObject& root) {
    StripTrigger(root, {2.8f, 1.6f, 0.5f}, {0, 0.8f, 0});
    Transform& t = root.GetTransform();
    Part(t, "PostLeft", look.box, look.enemy, {-1.25f, 0.8f, 0}, {0.3f, 1.6f, 0.3f});
    Part(t, "PostRight", look.box, look.enemy, {1.25f, 0.8f, 0}, {0.3f, 1.6f, 0.3f});
    // The four pieces are centred at -0.84, -0.28, 0.28 and 0.84. Being 0.56 wide they touch, and
    // their ends at 1.12 reach just inside the posts, whose inner faces are at 1.10.
    for (int i = 0; i < 4; ++i)
        Part(t, "Bar", look.box, i % 2 == 0 ? look.enemyAccent : look.enemy,
             {-0.84f + 0.56f * static_cast<float>(i), 1.2f, 0}, {0.56f, 0.32f, 0.32f});
}

// A crusher: a column of dark cubes with a red cap, as wide as a lane.
void Crusher(const SceneLook& look, GameObject& root) {
    StripTrigger(root, {2.2f, 2.4f, 1.6f}, {0, 1.2f, 0});
    Transform& t = root.GetTransform();
    for (int i = 0; i < 3; ++i)
        Part(t, "Block", look.box, look.enemy, {0, 0.36f + 0.7f * static_cast<float>(i), 0},
             {2.0f - 0.2f * static_cast<float>(i), 0.66f, 1.4f});
    Part(t, "Cap", look.box, look.enemyAccent, {0, 2.3f, 0}, {1.5f, 0.2f, 1.1f});
}

} // namespace

void RegisterEnemyTemplates(const SceneLook& look) {
    using Build = void (*)(const SceneLook&, GameObject&);
    static constexpr Build kBuilds[] = {SpikeBlock, Hurdle, Crusher};
    static constexpr const char* kNames[] = {"SpikeBlock", "Hurdle", "Crusher"};
    const auto& colors = EnemyColors();
    // A new colour needs a builder to compile; give it an entry in kNames at the same index too.
    static_assert(std::size(kBuilds) == std::tuple_size_v<std::remove_cvref_t<decltype(colors)>>);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const std::string path = "Enemy/" + std::to_string(colors[i].r) + std::to_string(colors[i].g) +
                                 std::to_string(colors[i].b);
        const Build build = kBuilds[i];
        // The recipe holds its own copies of look and build, so it can run after this function has
        // returned.
        engine::Resources::Register(
            path, std::make_shared<engine::Template>(kNames[i],
                                                     [look, build](GameObject& root) { build(look, root); }));
    }
}

} // namespace content::runner
