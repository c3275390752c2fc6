// Runner: the numbers of the runner's road and tower that the map loader, the tower's
// reactions, the gun, the content, the bot and the tests all read.
#pragma once

#include <array>

namespace runner {

/// The tower root's local y at the start of every level (all 100 cubes below the road).
inline constexpr float TowerStartY = -26.26f;
/// How far the tower root moves for one cube gained, lost or fired.
inline constexpr float TowerCubeStep = 0.25f;
/// Cubes in the tower.
inline constexpr int TowerCubes = 100;
/// Distance between two lanes, world units.
inline constexpr float LaneWidth = 3.0f;
/// The lanes' x, left to right.
inline constexpr std::array<float, 4> LaneX = {-3.0f, 0.0f, 3.0f, 6.0f};
/// World units along the road per image column.
inline constexpr float ColumnLength = 3.0f;

/// Height of a wall stack, world units.
inline constexpr float WallStackHeight = 5.5f;

/// Tower cubes a root height stands for (rounded to the nearest cube).
[[nodiscard]] int TowerCubesAt(float rootLocalY);

} // namespace runner
