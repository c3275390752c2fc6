#include "content/runner/PoolWarmUp.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

#include "game/common/Names.h"
#include "game/common/Runner.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelTiles.h"
#include "platform/pool/ObjectPool.h"

namespace content::runner {

namespace {

using LevelTiles::TileKind;

// The pools a level lays out, in one order for the counts below.
enum Need : std::size_t {
    Cubes,
    Coins,
    Walls,
    Water,
    Finish,
    FinishMultipliers,
    FinishBlanks,
    Separators,
    SmallSeparators,
    RoadBlocks,
    NeedCount
};
constexpr std::array<const char*, NeedCount> kPools = {pools::Cubes,
                                                       pools::Coins,
                                                       pools::WallStackHolders,
                                                       pools::WaterBlocksHolder,
                                                       pools::Finish,
                                                       pools::FinishMultipliers,
                                                       pools::FinishBlankHolders,
                                                       pools::Separators,
                                                       pools::SmallSeparators,
                                                       pools::RoadBlocksHolder};
constexpr std::size_t kSectionsPerFinish = 10;

using Needs = std::array<std::size_t, NeedCount>;

Needs LevelNeeds(const LevelLoader& loader, const engine::Texture& image) {
    Needs needs{};
    const std::size_t passes = loader.colorToPrefab.size();
    for (const engine::Color32 c : image.GetPixels32()) {
        if (c.a == 0 || passes == 0) continue;
        switch (LevelTiles::Classify(c, loader.wallStackColors)) {
        case TileKind::Water:
            needs[Water] += passes; // one block per pass
            break;
        case TileKind::Finish:
            needs[Finish] += 1;
            needs[FinishMultipliers] += kSectionsPerFinish;
            break;
        case TileKind::Wall:
            needs[Walls] += 1;
            break;
        case TileKind::Separator:
            needs[Separators] += 1;
            break;
        case TileKind::SmallSeparator:
            needs[SmallSeparators] += 1;
            break;
        case TileKind::Coin:
            needs[Coins] += 1;
            break;
        case TileKind::FinishBlank:
            needs[FinishBlanks] += 1;
            break;
        case TileKind::Cube:
            needs[Cubes] += 1;
            break;
        case TileKind::Enemy: // copied afresh at every load, not pooled
        case TileKind::Nothing:
            break;
        }
    }
    return needs;
}

} // namespace

void WarmTilePools(const LevelLoader& loader) {
    Needs most{};
    for (std::size_t i = 0; i < loader.levels.size(); ++i) {
        if (!loader.levels[i]) continue;
        const Needs needs = LevelNeeds(loader, *loader.levels[i]);
        for (std::size_t k = 0; k < NeedCount; ++k)
            most[k] = std::max(most[k], needs[k]);
    }
    // The road: four lanes from row -10 to the last row, which only grows with the level
    // number (and play wraps round to ever higher numbers).
    const int lastRow = LevelTiles::RoadLastRow(std::numeric_limits<int>::max());
    most[RoadBlocks] = ::runner::LaneX.size() * static_cast<std::size_t>(lastRow + 11);
    for (std::size_t k = 0; k < NeedCount; ++k)
        engine::ObjectPool::Reserve(kPools[k], most[k]);
}

} // namespace content::runner
