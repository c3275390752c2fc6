// The scene chooser as a scene module: not listed on itself, no bot of its own, progress in
// the data folder itself (beside the runner's, as it always was).
#pragma once

#include "content/common/SceneModule.h"

namespace content::menu {

[[nodiscard]] SceneModule Module();

} // namespace content::menu
