// The hole game as a scene module: its scene, bot, report record and progress (the "hole" subfolder).
#pragma once

#include "content/common/SceneModule.h"

namespace content::hole {

[[nodiscard]] SceneModule Module();

} // namespace content::hole
