// PlaySession: the headless sessions a playtest plays, each the executable's own autoplay
// session on fresh progress in a temporary data folder (removed when the session ends).
#pragma once

#include <filesystem>
#include <string>

#include "content/common/LevelKit.h"

namespace leveltool {

/// Opens autoplay sessions of `scene` for a level kit's playtest; with `recordDir`, each session
/// leaves a recording there when it ends (named after its levels folder, slot and seed).
[[nodiscard]] content::PlayFunction PlayFunctionFor(const std::string& scene,
                                                    const std::filesystem::path& recordDir = {});

} // namespace leveltool
