// PngEncoder: textures to PNG bytes (8-bit RGBA, not interlaced), for tools, screenshots and
// test fixtures. Reading the result back with PngDecoder gives the same pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/core/Texture.h"
#include "platform/storage/Result.h"

namespace engine {

/// Small: libpng's defaults (zlib level 6, a filter chosen per row). Fast: zlib level 1 and no
/// filter, about six times quicker on a game picture and no larger than stb's default output.
enum class PngCompression : std::uint8_t { Small, Fast };

class PngEncoder {
public:
    /// The texture as a PNG file image (its bottom row becomes the last PNG row). Touches no
    /// shared state, so any thread may encode.
    [[nodiscard]] static Result<std::vector<std::uint8_t>>
    Encode(const Texture& texture, PngCompression compression = PngCompression::Small);
    /// Encodes and writes to `path` (replacing the file).
    [[nodiscard]] static Status WriteFile(const Texture& texture, const std::filesystem::path& path);
};

} // namespace engine
