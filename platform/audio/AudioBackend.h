// AudioBackend: where the mix goes (an SDL device, the page's Web Audio, or nowhere). The mixer
// makes every sample on the game's thread; a backend only plays them, in the order given.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// "sdl", "web", "null".
    [[nodiscard]] virtual std::string_view Name() const = 0;
    /// The next mono samples of the mix, at Mixer::Rate, to play after the ones given before.
    virtual void Submit(std::span<const std::int16_t> samples) = 0;
};

} // namespace engine
