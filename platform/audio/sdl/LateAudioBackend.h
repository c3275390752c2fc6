// LateAudioBackend: the SDL sound device, opened on a thread of its own once the game asks for
// it (after a window's first frame: SDL's audio start-up tries each sound server in turn and
// takes from a few to over 90 ms). Until the device is there, the mix goes nowhere (the audio
// system mixes and records it all the same); from the first block after it opened, it plays. A
// device that does not open is logged on the game's thread, and the game goes on without sound.
#pragma once

#include <future>
#include <memory>

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/sdl/SdlAudioBackend.h"

namespace engine {

class LateAudioBackend final : public AudioBackend {
public:
    LateAudioBackend() = default;
    /// Waits for an opening still under way, then closes the device.
    ~LateAudioBackend() override;
    LateAudioBackend(const LateAudioBackend&) = delete;
    LateAudioBackend& operator=(const LateAudioBackend&) = delete;

    /// Starts opening the device; later calls do nothing.
    void StartOpening();
    /// Takes the device in when its opening has ended (waits for it when `wait`); returns the
    /// device, null while there is none (not asked for, still opening, or failed).
    SdlAudioBackend* Poll(bool wait = false);

    /// "sdl" once the device was taken in, "null" before.
    [[nodiscard]] std::string_view Name() const override { return _device ? _device->Name() : _none.Name(); }
    void Submit(std::span<const std::int16_t> samples) override;

private:
    NullAudioBackend _none;
    std::unique_ptr<SdlAudioBackend> _device;
    std::future<Result<std::unique_ptr<SdlAudioBackend>>> _opening;
    bool _started = false;
};

} // namespace engine
