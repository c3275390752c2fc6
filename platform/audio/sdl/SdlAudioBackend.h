// SdlAudioBackend: plays voices on an SDL2 audio device (stereo float output), mixing every
// voice in SDL's audio thread with linear resampling from each clip's rate.
//
// Voice changes from the main thread happen under the device lock; clips are held by shared
// pointer until the main thread replaces them, so the audio thread never frees memory.
// SDL types stay inside the source file.
#pragma once

#include <atomic>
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
    void Play(std::uint32_t voice, AudioClipPtr clip, float gain) override;
    void Stop(std::uint32_t voice) override;
    void SetGain(std::uint32_t voice, float gain) override;

    /// Whether `voice` still has samples to mix.
    [[nodiscard]] bool IsVoicePlaying(std::uint32_t voice) const;
    /// Output frames mixed so far (the device is running when this grows).
    [[nodiscard]] std::uint64_t MixedFrames() const;
    /// The device's output rate, Hz.
    [[nodiscard]] int DeviceRate() const;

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
