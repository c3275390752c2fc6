/*
 * Names the scene's layers and decides which of them may touch, by closing every pair and then
 * opening chosen ones. Each later call overwrites the setting of an earlier one for the same pair,
 * so the order of the passes matters. The blanket pass comes first, the exceptions follow, and
 * Decor is closed last.
 */
#include "content/runner/RunnerLayers.h"

#include <initializer_list>
#include <utility>

#include "platform/core/LayerMask.h"
#include "platform/physics/Physics.h"

namespace content::runner::layers {

void Apply() {
    static constexpr std::pair<int, const char*> kNames[] = {
        {Road, "Road"},
        {Cube, "Cube"},
        {EnemyPart, "EnemyPart"},
        {Breakable, "Breakable"},
        {TowerSink, "TowerSink"},
        {Obstacle, "Obstacle"},
        {Coin, "Coin"},
        {Collector, "Collector"},
        {FinishLine, "FinishLine"},
        {Tile, "Tile"},
        {Wall, "Wall"},
        {Runner, "Runner"},
        {FinishBlock, "FinishBlock"},
        {TowerCube, "TowerCube"},
        {Zone, "Zone"},
        {Volume, "Volume"},
        {Ignored, "Ignored"},
        {Decor, "Decor"},
    };
    for (const auto& [layer, name] : kNames)
        engine::LayerMask::SetLayerName(layer, name);

    // Every pair of the scene's layers apart first; then the pairs that matter. Layers below
    // 15 other than the road stay as they are (the hole template's scene uses them).
    for (const auto& [a, nameA] : kNames)
        for (const auto& [b, nameB] : kNames)
            engine::Physics::IgnoreLayerCollision(a, b, true);
    // Reopens pairs the double loop has shut. That loop also shut each layer against itself, and
    // no list below reopens such a pair.
    auto meet = [](int a, std::initializer_list<int> others) {
        for (int b : others)
            engine::Physics::IgnoreLayerCollision(a, b, false);
    };
    meet(Collector, {Cube, Coin, FinishBlock});
    meet(Runner, {Obstacle, FinishLine, Wall, Zone, Ignored});
    meet(TowerSink, {TowerCube});
    meet(Volume, {Road, Cube, Breakable, Coin, Tile});
    // The blanket pass covers only the layers in kNames; this one also shuts Decor off from the
    // unnamed ones among the 32.
    for (int other = 0; other < 32; ++other)
        engine::Physics::IgnoreLayerCollision(Decor, other, true);
}

} // namespace content::runner::layers
