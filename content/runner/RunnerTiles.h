// RunnerTiles: the templates of the level's tiles and effects, and the named pools that lend
// them to the map loader and the collectors.
//
// Pools and their holders (the tile holders sit under the pool root, UI.poolTransform, so a
// reset takes back every tile still lent; the floating texts ride with the runner):
//   under the pool root: "Cubes" (CubesHolder), "Coins" (CoinsHolder), "RoadBlocksHolder",
//     "WallStackHolders", "WaterBlocksHolder", "Finish", "FinishMultipliers",
//     "FinishBlankHolders", "Separators", "SmallSeparators", "CubeParticles", "CoinEffects"
//   under the runner: "FloatingPlusOneHolder", "FloatingMinusHolder"
#pragma once

#include "content/common/Parts.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

namespace content::runner {

/// The holders the scene's reference holder (UI) points at.
struct TileHolders {
    engine::Ref<engine::Transform> cubes, coins, roadBlocks, wallStacks, waterBlocks, finish,
        finishMultipliers, finishBlanks, separators, smallSeparators;
};

/// The template of one tower cube (the map loader's playerStack).
[[nodiscard]] engine::TemplateRef MakeTowerCubeTemplate(const SceneLook& look);

/// Creates the holders (under `poolRoot` and, for the floating labels, `steered`) and defines
/// every tile and effect pool.
[[nodiscard]] TileHolders DefineTilePools(const SceneLook& look, engine::Transform& poolRoot,
                                          engine::Transform& steered);

} // namespace content::runner
