// Content: registers everything the build ships (scenes, templates by path, level images)
// with the engine's registries. Call once per process, before the first scene load.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace content {

struct ContentOptions {
    /// Folder of the shipped assets (level images, ...).
    std::filesystem::path assetsDir;
    /// Level images to play instead of the shipped ones (file-name order); empty = shipped.
    std::filesystem::path levelsDir;
};

/// Registers the scenes ("Runner", "Hole") and their resources (before the framework's
/// start-up hook: the element pools find their templates among them). Safe to call again (tests): it
/// replaces what it registered before. Returns how many level images the runner plays.
std::size_t RegisterAll(const ContentOptions& options);

/// The names of the scenes RegisterAll registers.
[[nodiscard]] std::vector<std::string> SceneNames();

/// The folder of the shipped assets in a source checkout (STACKRUN_SOURCE_DIR or the
/// working folder, plus "assets").
[[nodiscard]] std::filesystem::path DefaultAssetsDir();

} // namespace content
