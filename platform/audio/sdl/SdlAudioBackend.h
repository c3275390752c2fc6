// SdlAudioBackend: plays the mix on an SDL2 audio device. The game's thread hands over blocks
// of the mix; SDL's audio thread takes them from a ring in order (SDL converts the rate and
// channels to the device's). When the ring runs dry (a slow frame, the game away) the device
// plays silence and waits for a little to be there again before it goes on, so a stall is one
// gap rather than a crackle; blocks beyond half a second ahead push out the oldest.
//
// The ring changes under the device lock; SDL types stay inside the source file.
#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/storage/Result.h"

namespace engine {

class SdlAudioBackend final : public AudioBackend {
public:
    /// Opens the default output device; fails (with SDL's reason) when there is none.
    [[nodiscard]] static Result<std::unique_ptr<SdlAudioBackend>> Open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    [[nodiscard]] std::string_view Name() const override { return "sdl"; }
    void Submit(std::span<const std::int16_t> samples) override;

    /// Samples handed over and not yet taken by the device.
    [[nodiscard]] std::size_t Queued() const;
    /// Samples of the mix the device has played so far.
    [[nodiscard]] std::uint64_t PlayedSamples() const;
    /// Samples of silence the device played for want of the mix.
    [[nodiscard]] std::uint64_t SilentSamples() const;

private:
    struct Impl;
    struct PassKey {
        explicit PassKey() = default;
    };

public:
    /// Use Open.
    SdlAudioBackend(PassKey, std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
