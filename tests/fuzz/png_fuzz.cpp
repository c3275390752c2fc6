// libFuzzer target: PNG images within the level limits and within the decor image's. Any bytes
// are decoded or refused with a message; an accepted image keeps within the limits it was given
// and its pixel count matches its size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/common/Limits.h"
#include "platform/storage/PngDecoder.h"

namespace {

void Decode(std::span<const std::uint8_t> bytes, int maxSide, int maxRows, int maxPixels) {
    const engine::PngLimits limits{.maxWidth = static_cast<std::uint32_t>(maxSide),
                                   .maxHeight = static_cast<std::uint32_t>(maxRows),
                                   .maxPixels = static_cast<std::uint64_t>(maxPixels)};
    const auto decoded = engine::PngDecoder::Decode(bytes, "fuzz.png", limits);
    if (!decoded) {
        if (decoded.Error().empty()) std::abort();
        return;
    }
    const auto& image = *decoded.Value();
    if (image.Width() <= 0 || image.Height() <= 0 || image.Width() > maxSide || image.Height() > maxRows ||
        image.Width() * image.Height() > maxPixels ||
        image.GetPixels32().size() != static_cast<std::size_t>(image.Width() * image.Height()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Decode(std::span(data, size), limits::LevelColumns, limits::LevelRows, limits::LevelPixels);
    Decode(std::span(data, size), limits::DecorSide, limits::DecorSide, limits::DecorPixels);
    return 0;
}
