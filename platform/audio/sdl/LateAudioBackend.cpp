/*
 * Opens the device on another thread and feeds it from the caller's: Submit polls without waiting,
 * and a block that arrives before Poll has taken the device in is dropped, not kept for later.
 */
#include "platform/audio/sdl/LateAudioBackend.h"

#include <SDL.h>

#include <chrono>

#include "platform/core/Debug.h"

namespace engine {

LateAudioBackend::~LateAudioBackend() {
    if (_opening.valid()) (void)Poll(true);
}

void LateAudioBackend::StartOpening() {
    if (_started) return;
    _started = true;
    _opening = std::async(std::launch::async, [] {
        auto opened = SdlAudioBackend::Open();
        SDL_TLSCleanup(); // SDL's error text of this thread, which ends here
        return opened;
    });
}

SdlAudioBackend* LateAudioBackend::Poll(bool wait) {
    if (_opening.valid() &&
        (wait || _opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
        // get() empties the future, so this branch runs once and a failure is logged once; later
        // calls just return _device.
        auto opened = _opening.get();
        if (opened)
            _device = std::move(opened).Value();
        else
            Debug::LogWarning("audio: " + opened.Error() + "; playing without sound");
    }
    return _device.get();
}

void LateAudioBackend::Submit(std::span<const std::int16_t> samples) {
    if (SdlAudioBackend* device = Poll()) device->Submit(samples);
}

} // namespace engine
