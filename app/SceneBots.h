// The bot and the progress folder of the scene the executable plays, from its scene module.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "content/common/SceneBot.h"
#include "platform/input/Input.h"

namespace stackrun {

/// The autoplay bot for `scene` (the default scene's bot for a scene without one of its own).
[[nodiscard]] std::unique_ptr<content::SceneBot>
MakeSceneBot(std::string_view scene, engine::InputSystem& input, const content::BotChoice& choice);

/// Where `scene` keeps its progress inside the data folder (its module's progress folder), so no
/// scene moves another's level or coins.
[[nodiscard]] std::filesystem::path SceneDataFolder(const std::filesystem::path& dataDir,
                                                    std::string_view scene);

} // namespace stackrun
