/*
 * Turns a texture into PNG bytes held in memory, and can save them to a file. Encode checks the
 * size, fills an EncodeJob and hands it to RunLibpng, which has libpng push compressed data
 * through WriteBytes into the job's vector. A failure inside libpng comes back through OnError and
 * a longjmp to RunLibpng, so its message travels in the job and not as an exception.
 */
#include "platform/storage/PngEncoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <type_traits>

namespace engine {

namespace {

// Shared with libpng's callbacks; trivially destructible because libpng leaves by longjmp.
struct EncodeJob {
    const Color32* pixels = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    PngCompression compression = PngCompression::Small;
    std::vector<std::uint8_t>* out = nullptr;
    char error[200] = {};
};
static_assert(std::is_trivially_destructible_v<EncodeJob>);

// libpng requires that an error callback does not return, so this jumps back to the setjmp in
// RunLibpng. The first message is kept, cut to 199 characters.
[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    auto* job = static_cast<EncodeJob*>(png_get_error_ptr(png));
    if (job->error[0] == '\0')
        std::snprintf(job->error, sizeof job->error, "%s", message ? message : "encoding failed");
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

bool Append(std::vector<std::uint8_t>& out, const std::uint8_t* data, std::size_t count) noexcept {
    // An exception must not unwind through libpng's C frames. The failure is returned instead, so
    // that png_error jumps only after the handler has ended.
    try {
        out.insert(out.end(), data, data + count);
        return true;
    } catch (...) {
        return false;
    }
}

void WriteBytes(png_structp png, png_bytep data, png_size_t count) {
    auto* job = static_cast<EncodeJob*>(png_get_io_ptr(png));
    if (!Append(*job->out, data, count)) png_error(png, "out of memory");
}

// A null flush callback would select libpng's stdio flush, which takes the io pointer for a FILE.
void Flush(png_structp) {}

// The one place libpng runs; see PngDecoder.cpp for why nothing here has a destructor.
bool RunLibpng(EncodeJob& job) noexcept {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, OnError, OnWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &job, WriteBytes, Flush);
    png_set_IHDR(png, info, job.width, job.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (job.compression == PngCompression::Fast) {
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    }
    // The header goes out here, so the compression level and filter are set before it. For a
    // texture 3 wide and 2 high, the loop below sends the row at pixels + 3 first, then the one at
    // pixels + 0.
    png_write_info(png, info);
    // Textures keep the bottom row first; PNG rows run top to bottom.
    for (png_uint_32 y = job.height; y-- > 0;)
        png_write_row(png, reinterpret_cast<png_const_bytep>(job.pixels + std::size_t(y) * job.width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

Result<std::vector<std::uint8_t>> PngEncoder::Encode(const Texture& texture, PngCompression compression) {
    using R = Result<std::vector<std::uint8_t>>;
    // Checked before the casts to unsigned below, where -1 would become 4294967295.
    if (texture.Width() <= 0 || texture.Height() <= 0)
        return R::Failure("PNG: an empty texture cannot be encoded");
    static_assert(sizeof(Color32) == 4);
    std::vector<std::uint8_t> out;
    EncodeJob job;
    job.pixels = texture.GetPixels32().data();
    job.width = static_cast<png_uint_32>(texture.Width());
    job.height = static_cast<png_uint_32>(texture.Height());
    job.compression = compression;
    job.out = &out;
    if (!RunLibpng(job)) return R::Failure(std::string("PNG: encoding failed: ") + job.error);
    return out;
}

Status PngEncoder::WriteFile(const Texture& texture, const std::filesystem::path& path) {
    auto bytes = Encode(texture);
    if (!bytes) return bytes.ToStatus();
    // Opened only after encoding succeeded, so a failed encode leaves an existing file as it was.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.Value().data()),
               static_cast<std::streamsize>(bytes.Value().size()));
    // Closing flushes the buffer, so the check below sees late write errors too.
    file.close();
    if (!file) return Status::Failure("PNG: cannot write '" + path.string() + "'");
    return {};
}

} // namespace engine
