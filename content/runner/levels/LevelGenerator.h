// LevelGenerator: runner levels made to a difficulty from 1 to 10. The cubes lie in the outer
// lanes and the water across the whole road, so a runner who never steers reaches the water
// with no tower; the road grows longer, the water wider and the walls harder with the
// difficulty, and the cubes to spare fewer. A level is written only once check has passed it
// in its slot and the bot has won it on most of three seeds.
#pragma once

#include <cstdint>
#include <string>

#include "content/common/LevelKit.h"

namespace content::runner {

/// The text source of a level for `slot` (see LevelSource.h); `attempt` varies it on one seed.
[[nodiscard]] std::string GenerateLevelSource(int difficulty, std::uint32_t seed, int slot, int attempt);

/// Makes, verifies and writes a level (its image, and its source beside it as .txt).
[[nodiscard]] GenerateResult GenerateLevel(const GenerateRequest& request, const PlayFunction& play);

} // namespace content::runner
