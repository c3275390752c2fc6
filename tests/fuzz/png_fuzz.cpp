// libFuzzer target: level images. Any bytes are decoded or refused with a message; an accepted
// image keeps within the level limits and its pixel count matches its size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/common/Limits.h"
#include "platform/storage/PngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::PngLimits limits{
        .maxWidth = limits::LevelColumns, .maxHeight = limits::LevelRows, .maxPixels = limits::LevelPixels};
    const auto decoded = engine::PngDecoder::Decode(std::span(data, size), "fuzz.png", limits);
    if (!decoded) {
        if (decoded.Error().empty()) std::abort();
        return 0;
    }
    const auto& image = *decoded.Value();
    if (image.Width() <= 0 || image.Height() <= 0 || image.Width() > limits::LevelColumns ||
        image.Height() > limits::LevelRows || image.Width() * image.Height() > limits::LevelPixels ||
        image.GetPixels32().size() != static_cast<std::size_t>(image.Width() * image.Height()))
        std::abort();
    return 0;
}
