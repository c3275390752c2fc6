// Layers: the physics layers the runner's code tests and its scene assigns. The numbers the
// game reads are fixed (cubes 15, coins 21, walls 25, ...); the others are the scene's own.
// Content names them and sets the collision matrix (content/runner/RunnerLayers.cpp).
#pragma once

namespace layers {

inline constexpr int UI = 5;           ///< screen-space UI (the engine names it "UI")
inline constexpr int Magnet = 8;       ///< the hole template's magnet volume (borders ignore it)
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

} // namespace layers
