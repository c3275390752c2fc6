// Content: the games of the build, one scene module each (content/<game>/), and the one call
// that registers them all with the engine's registries. Adding a game is a folder of its own
// plus one line in Modules().
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/common/SceneModule.h"

namespace content {

/// Every game of the build, in the chooser's order; the first is played by default, and its bot
/// plays a scene that has none of its own.
[[nodiscard]] const std::vector<SceneModule>& Modules();

/// The module named `scene`, or null.
[[nodiscard]] const SceneModule* FindModule(std::string_view scene);

/// The names of the modules' scenes.
[[nodiscard]] std::vector<std::string> SceneNames();

/// The chooser's cards: every module's that has a title, in order.
[[nodiscard]] std::vector<SceneCard> ChooserCards();

/// Registers every module's scene and resources (before the framework's start-up hook: the
/// element pools find their templates among them). Safe to call again (tests): it replaces what
/// it registered before. `options.cards` is filled from the modules.
/// Returns how many levels of `options.levelsDir` the games play (0 when it names none they can).
std::size_t RegisterAll(ContentOptions options);

/// The folder of the shipped assets in a source checkout (STACKRUN_SOURCE_DIR or the
/// working folder, plus "assets").
[[nodiscard]] std::filesystem::path DefaultAssetsDir();

} // namespace content
