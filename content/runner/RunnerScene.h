// The runner scene: the road, the runner with its tower, gun and volumes, the tile templates
// and their pools, the managers, the HUD and screens, the camera.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/render/Texture.h"

namespace content::runner {

inline constexpr const char* SceneName = "Runner";
/// The object holding the pools' holders and their PoolWarmUp.
inline constexpr const char* PoolsName = "Pools";

/// Registers the runner's templates ("Enemy/...") and its scene under SceneName, playing the
/// given level images in order; with `watched` (the files behind them, in the same order), a
/// level file changed on disk is laid out anew at the next reset.
void Register(std::vector<std::shared_ptr<const engine::Texture>> levels,
              std::vector<std::filesystem::path> watched = {});

/// Loads the level images of `folder` (*.png, file-name order); errors are logged per file and
/// the file is skipped. `files` (if given) receives the files of the images returned.
[[nodiscard]] std::vector<std::shared_ptr<const engine::Texture>>
LoadLevelImages(const std::filesystem::path& folder, std::vector<std::filesystem::path>* files = nullptr);

} // namespace content::runner
