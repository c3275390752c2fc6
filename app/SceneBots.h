// The bot and the progress folder of each scene the executable can play.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "app/SceneBot.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

namespace stackrun {

/// The autoplay bot for `scene` (the runner's bot for a scene without one of its own).
[[nodiscard]] std::unique_ptr<SceneBot> MakeSceneBot(std::string_view scene, engine::InputSystem& input);
/// The same, and for the scene chooser a bot that picks a scene and plays it with its bot.
[[nodiscard]] std::unique_ptr<SceneBot> MakeSceneBot(std::string_view scene, engine::InputSystem& input,
                                                     engine::UiSystem& ui);

/// Where `scene` keeps its progress inside the data folder: the runner keeps the folder itself (as
/// it always has, and the scene chooser with it), every other scene a subfolder named after it, so
/// no scene moves another's level or coins.
[[nodiscard]] std::filesystem::path SceneDataFolder(const std::filesystem::path& dataDir,
                                                    std::string_view scene);

} // namespace stackrun
