// PoolWarmUp: fills the tile and effect pools, when the scene is built, with as many idle copies
// as the largest shipped level lays out or its effects hold at once, so no level start or run
// of the session copies a template (each copy takes memory and names of its own). Counted from the level
// images with the loader's own rules; a miscount costs only a copy made later, never a different level.
#pragma once

class LevelLoader;

namespace content::runner {

/// Reserves the loader's tile and effect pools for the largest of its levels (idle copies,
/// Awake waiting); the speed of the scene's "Player" paces the timed effects.
void WarmTilePools(const LevelLoader& loader);

} // namespace content::runner
