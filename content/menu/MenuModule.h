// The scene chooser as a scene module: not listed on itself, a bot that picks a scene and plays
// it with that scene's bot, progress in the data folder itself (beside the runner's).
#pragma once

#include "content/common/SceneModule.h"

namespace content::menu {

[[nodiscard]] SceneModule Module();

} // namespace content::menu
