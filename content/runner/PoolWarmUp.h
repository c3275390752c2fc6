// PoolWarmUp: fills the tile pools, when the scene is built, with as many idle copies as the
// largest shipped level lays out, so no level start of the session copies a template (each
// copy takes memory and names of its own). Counted from the level images with the loader's
// own rules; a miscount costs only a copy made later, never a different level.
#pragma once

class LevelLoader;

namespace content::runner {

/// Reserves the loader's tile pools for the largest of its levels (idle copies, Awake waiting).
void WarmTilePools(const LevelLoader& loader);

} // namespace content::runner
