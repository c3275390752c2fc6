// libFuzzer target: level files as the game reads them (decoded within the limits, then judged
// by the road's rules). Any bytes are played or refused with a message naming the file; an
// accepted level keeps within the limits and passes the rules again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "content/runner/LevelFiles.h"
#include "game/common/Limits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int levelNumber = 1 + static_cast<int>(size % 3); // the first two roads are shorter
    const auto level = content::runner::DecodeLevel(std::span(data, size), "fuzz.png", levelNumber);
    if (!level) {
        if (level.Error().find("fuzz.png") == std::string::npos) std::abort();
        return 0;
    }
    const auto& image = *level.Value();
    if (image.Width() > limits::LevelColumns || image.Height() != limits::LevelRows ||
        !content::runner::LevelRefusal(image, levelNumber).empty())
        std::abort();
    return 0;
}
