// PlaySession: the headless sessions a playtest plays, each the executable's own autoplay
// session on fresh progress in a temporary data folder (removed when the session ends).
#pragma once

#include <string>

#include "content/common/LevelKit.h"

namespace leveltool {

/// Opens autoplay sessions of `scene` for a level kit's playtest.
[[nodiscard]] content::PlayFunction PlayFunctionFor(const std::string& scene);

} // namespace leveltool
