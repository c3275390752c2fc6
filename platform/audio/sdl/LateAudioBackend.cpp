/*
 * Opens the SDL device on a worker thread and passes calls on to it once it is there. The future
 * carries the result across; Play, Stop and SetGain each poll it through Current, so the device is
 * taken in on the calling thread and _device needs no lock.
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
    // The flag stays set after a failure too, so the device is tried only once.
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
        // get() leaves the future invalid, so later polls skip this block and a failure is logged
        // once.
        auto opened = _opening.get();
        if (opened)
            _device = std::move(opened).Value();
        else
            Debug::LogWarning("audio: " + opened.Error() + "; playing without sound");
    }
    return _device.get();
}

AudioBackend& LateAudioBackend::Current() {
    if (SdlAudioBackend* device = Poll()) return *device;
    return _none;
}

void LateAudioBackend::Play(std::uint32_t voice, AudioClipPtr clip, float gain) {
    Current().Play(voice, std::move(clip), gain);
}

void LateAudioBackend::Stop(std::uint32_t voice) {
    Current().Stop(voice);
}

void LateAudioBackend::SetGain(std::uint32_t voice, float gain) {
    Current().SetGain(voice, gain);
}

} // namespace engine
