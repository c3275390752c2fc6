// LevelTiles: what a pixel of a runner level image builds, and where the road and the finish
// lie. The one home of the tile colours and the rule order: the map loader dispatches on
// Classify, the level tool checks and draws images with it, and tests build images from it.
//
// A pixel is a byte colour compared exactly on all four bytes; alpha 0 builds nothing. The
// rules are tried in order and the first that matches wins, so a wall colour that is also
// near-black is a wall, and any other bright opaque colour is a cube.
#pragma once

#include <cstddef>
#include <span>

#include "game/common/Runner.h"
#include "platform/core/Color.h"

namespace LevelTiles {

/// What one pixel builds, in the order the rules are tried.
enum class TileKind {
    Nothing,
    Water,          ///< a water block: each one takes a tower cube, or the run is lost
    Finish,         ///< the finish gate and its ten multipliers
    Wall,           ///< a wall stack; its colour's position picks its hit points
    Enemy,          ///< an enemy template "Enemy/" + r + g + b
    Separator,      ///< a long separator on the lane's left edge
    SmallSeparator, ///< a short separator on the lane's left edge
    Coin,
    FinishBlank, ///< one chequer of the finish line
    Cube,        ///< a cube to collect
};

inline constexpr engine::Color32 WaterColor{0, 255, 255, 255};
inline constexpr engine::Color32 FinishColor{32, 32, 32, 255};
inline constexpr engine::Color32 SeparatorColor{141, 198, 63, 255};
inline constexpr engine::Color32 SmallSeparatorColor{212, 255, 152, 255};
inline constexpr engine::Color32 CoinColor{255, 255, 0, 255};
inline constexpr engine::Color32 FinishBlankColor{255, 0, 0, 255};
/// The cube colour level sources write; any bright opaque colour builds a cube.
inline constexpr engine::Color32 CubeColor{255, 255, 255, 255};

/// Near-black (any alpha but 0): an enemy whose template path is made of the three bytes.
[[nodiscard]] constexpr bool IsEnemyColor(engine::Color32 c) {
    return c.a != 0 && c.r <= 9 && c.g <= 9 && c.b <= 9;
}

/// Opaque and bright enough: a cube, when no earlier rule took the colour.
[[nodiscard]] constexpr bool IsCubeColor(engine::Color32 c) {
    return c.a == 255 && (c.r > 31 || c.g > 31 || c.b > 63);
}

/// The first rule that matches `c`; for a wall, `wallIndex` (if given) receives the colour's
/// position in `wallColors`.
[[nodiscard]] constexpr TileKind Classify(engine::Color32 c, std::span<const engine::Color32> wallColors,
                                          std::size_t* wallIndex = nullptr) {
    if (c.a == 0) return TileKind::Nothing;
    if (c == WaterColor) return TileKind::Water;
    if (c == FinishColor) return TileKind::Finish;
    for (std::size_t i = 0; i < wallColors.size(); ++i)
        if (c == wallColors[i]) {
            if (wallIndex) *wallIndex = i;
            return TileKind::Wall;
        }
    if (IsEnemyColor(c)) return TileKind::Enemy;
    if (c == SeparatorColor) return TileKind::Separator;
    if (c == SmallSeparatorColor) return TileKind::SmallSeparator;
    if (c == CoinColor) return TileKind::Coin;
    if (c == FinishBlankColor) return TileKind::FinishBlank;
    if (IsCubeColor(c)) return TileKind::Cube;
    return TileKind::Nothing;
}

/// Hit points a wall may draw: min included, max excluded.
struct HitPointRange {
    int min;
    int max;
};

/// The range of the wall colour at `colorIndex` of the wall list (0 and 5 on: 5 to 14).
[[nodiscard]] constexpr HitPointRange WallHitPoints(std::size_t colorIndex) {
    constexpr HitPointRange ranges[] = {{6, 10}, {10, 14}, {14, 19}, {19, 25}};
    if (colorIndex >= 1 && colorIndex <= 4) return ranges[colorIndex - 1];
    return {5, 15};
}

/// Lanes an image must have (its height): x = -3, 0, 3, 6 from the top row down.
inline constexpr int LaneCount = static_cast<int>(runner::LaneX.size());

/// The last road row of a level (1-based number); rows run from -10 to it, 3 units apart.
[[nodiscard]] constexpr int RoadLastRow(int levelNumber) {
    return levelNumber <= 2 ? 152 : 200;
}
/// World z of the first road row.
inline constexpr float RoadStartZ = -30.0f;
/// World z of the last road row of a level: 456 for levels 1 and 2, 600 later.
[[nodiscard]] constexpr float RoadEndZ(int levelNumber) {
    return RoadStartZ + runner::ColumnLength * static_cast<float>(RoadLastRow(levelNumber) + 10);
}

/// The finish gate stands this far past its pixel's z; the multipliers start further on.
inline constexpr float FinishGateOffset = 15.0f;
inline constexpr float FinishMultiplierOffset = 30.0f;
inline constexpr int FinishMultiplierCount = 10;
/// Cells along each lane of a multiplier section, and the length of one. Short sections keep
/// the whole walk to the tenth within a few seconds at the runner's speed, so a tall tower
/// pays off at once instead of dragging on.
inline constexpr int FinishCellsPerLane = 4;
inline constexpr float FinishCellLength = 1.5f;
inline constexpr float FinishMultiplierLength = FinishCellLength * static_cast<float>(FinishCellsPerLane);

/// World z past which the finish of a pixel at `column` lays nothing more.
[[nodiscard]] constexpr float FinishEndZ(int column) {
    return FinishMultiplierOffset + runner::ColumnLength * static_cast<float>(column) +
           FinishMultiplierLength * static_cast<float>(FinishMultiplierCount);
}

/// Half the length of road along which a separator holds the runner on its side.
[[nodiscard]] constexpr float SeparatorWindow(TileKind kind) {
    return kind == TileKind::SmallSeparator ? 8.5f : 14.5f;
}

} // namespace LevelTiles
