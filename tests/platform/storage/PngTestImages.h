// PNG files of every colour type, written with libpng directly (rows top first, as in the
// file), so decoder tests do not depend on our own encoder.
#pragma once

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <vector>

namespace enginetest {

struct RawPng {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    int colorType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<std::uint8_t> rows;         ///< packed rows, top row first, as libpng takes them
    std::vector<png_color> palette;         ///< for PNG_COLOR_TYPE_PALETTE
    std::vector<std::uint8_t> paletteAlpha; ///< tRNS for palette images
};

namespace detail {
inline void AppendBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
inline void NoFlush(png_structp) {}

// The only function where libpng may longjmp; nothing in it has a destructor.
inline bool WriteRaw(const RawPng& image, std::vector<std::uint8_t>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colorType,
                 image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!image.palette.empty())
        png_set_PLTE(png, info, image.palette.data(), static_cast<int>(image.palette.size()));
    if (!image.paletteAlpha.empty())
        png_set_tRNS(png, info, image.paletteAlpha.data(), static_cast<int>(image.paletteAlpha.size()),
                     nullptr);
    png_write_info(png, info);
    const std::size_t rowBytes = image.rows.size() / image.height;
    const int passes = image.interlaced ? png_set_interlace_handling(png) : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (std::uint32_t y = 0; y < image.height; ++y)
            png_write_row(png, image.rows.data() + y * rowBytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace detail

inline std::vector<std::uint8_t> EncodeRaw(const RawPng& image) {
    std::vector<std::uint8_t> out;
    if (!detail::WriteRaw(image, &out)) out.clear();
    return out;
}

/// Recomputes every chunk's CRC, so a mutated file reaches the decoder's later checks.
inline void FixChunkCrcs(std::vector<std::uint8_t>& file) {
    std::size_t at = 8;
    while (at + 12 <= file.size()) {
        const std::uint32_t length =
            (std::uint32_t(file[at]) << 24) | (file[at + 1] << 16) | (file[at + 2] << 8) | file[at + 3];
        if (length > file.size() - at - 12) break;
        std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, file.data() + at + 4, length + 4));
        for (int i = 0; i < 4; ++i)
            file[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

} // namespace enginetest
