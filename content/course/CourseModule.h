// The obstacle course as a scene module: its scene, bot, report record and progress (the "course" subfolder).
#pragma once

#include "content/common/SceneModule.h"

namespace content::course {

[[nodiscard]] SceneModule Module();

} // namespace content::course
