// PngDecoder: PNG files into textures (libpng), for level images and skins.
//
// Every PNG colour type and depth is decoded to byte colours r, g, b, a exactly as stored:
// palettes and transparency chunks are expanded, 16-bit channels keep their high byte, grey
// becomes r = g = b, images without alpha get a = 255; no gamma or colour-space conversion is
// applied, since level images are compared byte for byte. Rows come out bottom row first
// (pixel (x, y) is element x + y * width), as Texture stores them.
//
// Bad input is refused with an error naming the source and the reason: not a PNG, truncated,
// damaged (a checksum or compressed-data error), or larger than MaxSide on a side. Sizes are
// checked before any pixel memory is taken, and the rows of a plain (not interlaced) image are
// taken as they are decoded, so a short file that claims a large size costs only what it holds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "platform/core/Texture.h"
#include "platform/storage/DataFiles.h"
#include "platform/storage/Result.h"

namespace engine {

/// Size limits of one decode, checked on the header before any pixel memory is taken (a small
/// file may claim a huge image). Pixels counts width x height.
struct PngLimits {
    std::uint32_t maxWidth = 16384;
    std::uint32_t maxHeight = 16384;
    std::uint64_t maxPixels = std::uint64_t{16384} * 16384;
};

class PngDecoder {
public:
    /// Largest width or height accepted, pixels.
    static constexpr std::uint32_t MaxSide = 16384;

    /// Decodes `bytes`; `sourceName` names the data in errors and becomes the texture's name.
    [[nodiscard]] static Result<TexturePtr> Decode(std::span<const std::uint8_t> bytes,
                                                   std::string_view sourceName, const PngLimits& limits = {});
    /// Decodes `bytes` into `texture` (size and pixels); on failure `texture` is unchanged.
    [[nodiscard]] static Status DecodeInto(Texture& texture, std::span<const std::uint8_t> bytes,
                                           std::string_view sourceName, const PngLimits& limits = {});
    /// Reads and decodes the file at `path`.
    [[nodiscard]] static Result<TexturePtr> DecodeFile(const std::filesystem::path& path,
                                                       const PngLimits& limits = {});
    /// Reads and decodes a file inside the data folder (see DataFiles::ReadData).
    [[nodiscard]] static Result<TexturePtr> LoadData(const std::filesystem::path& path,
                                                     const PngLimits& limits = {},
                                                     std::size_t maxBytes = DataFiles::DefaultMaxBytes);
};

} // namespace engine
