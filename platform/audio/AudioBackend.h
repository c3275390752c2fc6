// AudioBackend: what makes the sound (an SDL device, or nothing). The audio system gives each
// source one voice; playing on a voice replaces what that voice was playing.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// "sdl", "null".
    [[nodiscard]] virtual std::string_view Name() const = 0;
    /// Starts `clip` from its beginning on `voice` at `gain` (0..1), stopping what it played.
    virtual void Play(std::uint32_t voice, AudioClipPtr clip, float gain) = 0;
    virtual void Stop(std::uint32_t voice) = 0;
    /// Changes the gain of what `voice` is playing.
    virtual void SetGain(std::uint32_t voice, float gain) = 0;
};

} // namespace engine
