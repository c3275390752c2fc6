// LevelFiles: the runner's level images as a folder hands them in. A folder is listed without
// throwing (a link loop, a folder named like a level, an unreadable entry are each skipped with
// a line naming them and why), and a file is read only when it is a regular file within the
// size limit, decoded within the pixel limits and refused when it breaks a rule the road needs
// (four lanes, one finish on the road, no tile past its end, at most the objects a level may
// make). The game, the level tool and the fuzz target read levels through here.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/storage/PngDecoder.h"
#include "platform/storage/Result.h"

namespace content::runner {

/// The level images of `folder` (names ending ".png" in any case), in file-name order. What
/// cannot be a level file is left out and its reason added to `skipped` ("NAME: why").
[[nodiscard]] std::vector<std::filesystem::path> ListLevelFiles(const std::filesystem::path& folder,
                                                                std::vector<std::string>& skipped);

/// The decoder's limits for a level image (checked on the header, before any pixel is taken).
[[nodiscard]] engine::PngLimits LevelPngLimits();

/// Why `image` cannot be played as level `levelNumber` (1-based; it picks the road's length),
/// or empty when it can.
[[nodiscard]] std::string LevelRefusal(const engine::Texture& image, int levelNumber);

/// Decodes a level from `bytes` (named `name` in errors) and applies LevelRefusal.
[[nodiscard]] engine::Result<engine::TexturePtr> DecodeLevel(std::span<const std::uint8_t> bytes,
                                                             const std::string& name, int levelNumber);

struct LevelFile {
    std::filesystem::path path;
    engine::TexturePtr image;
};

/// The levels of `folder` the game plays, in play order (ListLevelFiles, then ReadLevel with each
/// file's place among the accepted ones); every file left out adds its reason to `skipped`.
[[nodiscard]] std::vector<LevelFile> LoadLevelFolder(const std::filesystem::path& folder,
                                                     std::vector<std::string>& skipped);

/// Reads, decodes and checks the level file at `file`.
[[nodiscard]] engine::Result<engine::TexturePtr> ReadLevel(const std::filesystem::path& file,
                                                           int levelNumber);

} // namespace content::runner
