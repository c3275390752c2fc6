/*
 * Turns PNG bytes into textures with libpng. DecodeInto checks the signature, lets RunLibpng
 * unpack the image into plain RGBA rows, then flips those rows and hands them to the texture; the
 * other entry points fetch the bytes or create the texture and end up there. A PngJob carries the
 * read position, the output buffer and the error text between RunLibpng and the callbacks. Errors
 * leave libpng by longjmp, so the pixel buffers are owned by DecodeInto, outside the jump.
 */
#include "platform/storage/PngDecoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/storage/DataFiles.h"

namespace engine {

namespace {

// State shared with libpng's callbacks. Trivially destructible on purpose: libpng leaves
// through longjmp, which must not skip a destructor.
struct PngJob {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t offset = 0;
    std::vector<std::uint8_t>* pixels = nullptr; // RGBA rows, top row first (owned by the caller)
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    PngLimits limits;
    // A fixed array, since a std::string would need a destructor; longer messages are cut to 199
    // characters.
    char error[200] = {};
};
static_assert(std::is_trivially_destructible_v<PngJob>);

void SetError(PngJob& job, const char* message) {
    std::snprintf(job.error, sizeof job.error, "%s", message);
}

// Keeps the first message: ReadBytes stores its fuller text before it calls png_error, whose
// "truncated" then arrives here. It has to jump, because libpng does not allow an error handler to
// return.
[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
    if (job->error[0] == '\0') SetError(*job, message ? message : "decoding failed");
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding to offset, so a huge count cannot wrap around:
    // size 100, offset 90 and count 12 leave 10, which is too few.
    if (job->size - job->offset < count) {
        SetError(*job, "truncated (the file ends early)");
        png_error(png, "truncated");
    }
    std::memcpy(out, job->data + job->offset, count);
    job->offset += count;
}

// Turns a failed allocation into false, since an exception leaving the noexcept RunLibpng would
// end the process. It never shrinks the buffer.
bool GrowTo(std::vector<std::uint8_t>& bytes, std::size_t size) noexcept {
    try {
        if (bytes.size() < size) bytes.resize(size);
        return true;
    } catch (...) {
        return false;
    }
}

// The one place libpng runs. It may longjmp back to the setjmp below from any png_* call, so
// this function keeps no object with a destructor and only calls C code or noexcept helpers.
bool RunLibpng(PngJob& job) noexcept {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, OnError, OnWarning);
    if (!png) return SetError(job, "out of memory"), false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return SetError(job, "out of memory"), false;
    }
    // The direct call gives 0 and decoding goes on; an error comes back here with 1 and job.error
    // already filled. png and info are not changed after this point, so both are still valid for
    // the clean-up.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Our own size limit applies below, with a clearer message than libpng's.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_read_fn(png, &job, ReadBytes);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
    const PngLimits& limits = job.limits;
    // A caller can tighten MaxSide but not raise it: 20000 becomes 16384, while 512 stays 512.
    const std::uint32_t maxWidth = std::min<std::uint32_t>(limits.maxWidth, PngDecoder::MaxSide);
    const std::uint32_t maxHeight = std::min<std::uint32_t>(limits.maxHeight, PngDecoder::MaxSide);
    if (width > maxWidth || height > maxHeight ||
        std::uint64_t{width} * std::uint64_t{height} > limits.maxPixels) {
        std::snprintf(job.error, sizeof job.error,
                      "too large: %u x %u (at most %u wide, %u high and %llu pixels in all)", width, height,
                      maxWidth, maxHeight, static_cast<unsigned long long>(limits.maxPixels));
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }

    // These calls only register conversions, which png_read_row applies later. The aim is four
    // bytes a pixel: 16-bit grey without transparency drops to one byte, becomes three equal ones
    // and gets 255 as the fourth.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    // Has to come before png_read_update_info. It gives 7 passes for an interlaced image and 1
    // otherwise.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const std::size_t rowBytes = std::size_t(width) * 4;
    // png_read_row is not told how large its target is, so a longer row would run past its slot in
    // the buffer.
    if (png_get_rowbytes(png, info) != rowBytes) {
        SetError(job, "unsupported pixel layout");
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Each pass goes over the rows again and adds to the pixels left by earlier passes, so the
    // whole buffer is taken at the start.
    if (passes > 1 && !GrowTo(*job.pixels, rowBytes * height)) {
        SetError(job, "out of memory");
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) {
            // Plain images grow row by row, so memory follows the data actually decoded.
            if (!GrowTo(*job.pixels, rowBytes * (y + 1))) {
                SetError(job, "out of memory");
                png_destroy_read_struct(&png, &info, nullptr);
                return false;
            }
            // The address is worked out after the growth, which may move the buffer. With 400-byte
            // rows, y = 2 grows it to 1200 bytes and fills bytes 800 to 1199.
            png_read_row(png, job.pixels->data() + rowBytes * y, nullptr);
        }
    // Reads on to the end chunk, so a file cut off after its last row still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    job.width = width;
    job.height = height;
    return true;
}

std::string Describe(std::string_view sourceName) {
    return "PNG '" + std::string(sourceName.empty() ? "<memory>" : sourceName) + "'";
}

} // namespace

Status PngDecoder::DecodeInto(Texture& texture, std::span<const std::uint8_t> bytes,
                              std::string_view sourceName, const PngLimits& limits) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        return Status::Failure(Describe(sourceName) + ": not a PNG file");
    std::vector<std::uint8_t> rgba;
    PngJob job;
    job.data = bytes.data();
    job.size = bytes.size();
    job.pixels = &rgba;
    job.limits = limits;
    if (!RunLibpng(job)) return Status::Failure(Describe(sourceName) + ": " + job.error);

    // With a height of 3, texture row 0 is copied from PNG row 2, row 1 from row 1 and row 2 from
    // row 0.
    const std::size_t width = job.width, height = job.height;
    std::vector<Color32> pixels(width * height);
    static_assert(sizeof(Color32) == 4);
    // PNG rows run top to bottom; textures store the bottom row first.
    for (std::size_t y = 0; y < height; ++y)
        std::memcpy(pixels.data() + y * width, rgba.data() + (height - 1 - y) * width * 4, width * 4);
    // The texture is first touched here, after the last step that can return a failure, which is
    // how it stays unchanged on error.
    texture.SetPixels32(static_cast<int>(width), static_cast<int>(height), std::move(pixels));
    return {};
}

Result<TexturePtr> PngDecoder::Decode(std::span<const std::uint8_t> bytes, std::string_view sourceName,
                                      const PngLimits& limits) {
    auto texture = std::make_shared<Texture>();
    if (Status status = DecodeInto(*texture, bytes, sourceName, limits); !status)
        return Result<TexturePtr>::Failure(status.Error());
    // The name loses folder and extension: "levels/07.png" gives "07".
    texture->name = std::filesystem::path(sourceName).stem().string();
    return texture;
}

Result<TexturePtr> PngDecoder::DecodeFile(const std::filesystem::path& path, const PngLimits& limits) {
    auto bytes = DataFiles::ReadFile(path);
    if (!bytes) return Result<TexturePtr>::Failure("PNG " + bytes.Error());
    return Decode(bytes.Value(), path.string(), limits);
}

Result<TexturePtr> PngDecoder::LoadData(const std::filesystem::path& path, const PngLimits& limits,
                                        std::size_t maxBytes) {
    auto bytes = DataFiles::ReadData(path, maxBytes);
    if (!bytes) return Result<TexturePtr>::Failure("PNG " + bytes.Error());
    return Decode(bytes.Value(), path.string(), limits);
}

} // namespace engine
