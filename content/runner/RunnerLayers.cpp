/*
 * Sets up the collision matrix as an allow list, collected in a local plan that takes effect with
 * the closing plan.Apply(). The loops part the layers of the table from one another, and the Meet
 * calls then join the few pairs wanted, so they must come after the loops or be undone.
 */
#include "content/runner/RunnerLayers.h"

#include <utility>

#include "platform/physics/PhysicsLayers.h"

namespace content::runner::layers {

void Apply() {
    // The loops cover just the layers in this table, so a new scene layer needs an entry here to
    // be named and kept apart.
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
    engine::PhysicsLayers plan;
    for (const auto& [layer, name] : kNames)
        plan.Name(layer, name);

    // Every pair of the scene's layers apart first; then the pairs that matter.
    for (const auto& [a, nameA] : kNames)
        for (const auto& [b, nameB] : kNames)
            plan.Ignore(a, b);
    plan.Meet(Collector, {Cube, Coin, FinishBlock});
    plan.Meet(Runner, {Obstacle, FinishLine, Wall, Zone, Ignored});
    plan.Meet(TowerSink, {TowerCube});
    plan.Meet(Volume, {Road, Cube, Breakable, Coin, Tile});
    plan.IgnoreAll(Decor);
    plan.Apply();
}

} // namespace content::runner::layers
