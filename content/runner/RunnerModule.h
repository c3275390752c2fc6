// The runner as a scene module: its scene, bot, levels and progress (the data folder itself).
#pragma once

#include "content/common/SceneModule.h"

namespace content::runner {

[[nodiscard]] SceneModule Module();

} // namespace content::runner
