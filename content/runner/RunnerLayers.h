// RunnerLayers: the physics layers of the runner scene and the collision matrix between them.
//
// The numbers the game code tests are fixed (15 cubes, 16 enemy parts, 17 breakables,
// 20 stripping obstacles, 21 coins, 22 collectors, 23 finish line, 25 walls, 27 finish-area
// blocks, 28 tower cubes, 31 ignored); the others are this scene's own. The matrix lets only
// the pairs the game reacts to meet, so tiles never trigger one another, lane and fire
// volumes see only the runner, and the recycler sees only pooled tiles.
#pragma once

namespace content::runner::layers {

inline constexpr int Road = 10;        ///< road blocks (recycled)
inline constexpr int Cube = 15;        ///< cubes to collect
inline constexpr int EnemyPart = 16;   ///< the parts of an enemy (mesh colliders)
inline constexpr int Breakable = 17;   ///< other breakable tiles
inline constexpr int TowerSink = 19;   ///< the road-down volume under the road
inline constexpr int Obstacle = 20;    ///< obstacles that strip tower cubes (enemies)
inline constexpr int Coin = 21;        ///< coins
inline constexpr int Collector = 22;   ///< the runner's collector volume
inline constexpr int FinishLine = 23;  ///< the finish gate's line
inline constexpr int Tile = 24;        ///< other pooled tiles the recycler takes back
inline constexpr int Wall = 25;        ///< wall blocks that end the run
inline constexpr int Runner = 26;      ///< the runner's obstacle volume ("GameOver")
inline constexpr int FinishBlock = 27; ///< water, multiplier and final-finish blocks
inline constexpr int TowerCube = 28;   ///< the 100 cubes of the tower
inline constexpr int Zone = 29;        ///< fire zones and lane volumes
inline constexpr int Volume = 30;      ///< the recycler and the road's borders
inline constexpr int Ignored = 31;     ///< ignored by the obstacle handler

/// Names the layers and sets the collision matrix of the current physics world.
void Apply();

} // namespace content::runner::layers
