// LevelCheck: reads a runner level image the way the map loader will and reports what would
// go wrong before anyone plays it: colours that build nothing or something other than meant,
// enemy colours without a template, separators the steering cannot honour, a missing or
// doubled finish, tiles past the road's end, a height that is not four lanes, and files that
// are not PNG images or are too large to be a level.
//
// Places are given as a paint program shows them: the column is the pixel's x from the left
// edge and the lane its row from the top (lane 0 is the road's leftmost lane, x = -3), both
// counted from 0.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/common/LevelKit.h"
#include "game/common/Limits.h"
#include "platform/render/Texture.h"

namespace content::runner {

/// The largest level file and image the game plays (game/common/Limits.h).
inline constexpr std::uintmax_t MaxLevelFileBytes = limits::LevelFileBytes;
inline constexpr std::uint32_t MaxLevelColumns = limits::LevelColumns;
inline constexpr std::uint32_t MaxLevelRows = limits::LevelRows;

/// The level number a file name gives ("0007.png" is 7), or 0 when it starts with no digits.
[[nodiscard]] int LevelNumberOf(const std::filesystem::path& file);

/// Checks a decoded image; `levelNumber` picks the road length (0: the longer road of level 3 on).
[[nodiscard]] CheckReport CheckImage(const engine::Texture& image, std::string_view name, int levelNumber);

/// Reads and checks a file; a file that cannot be read as a level image gives one error.
/// `levelNumber` -1 takes the number from the file name (LevelNumberOf).
[[nodiscard]] CheckReport CheckFile(const std::filesystem::path& file, int levelNumber = -1);

/// Checks bytes as if read from `name` (the size limits and the PNG signature first).
[[nodiscard]] CheckReport CheckBytes(const std::vector<std::uint8_t>& bytes, std::string_view name,
                                     int levelNumber);

} // namespace content::runner
