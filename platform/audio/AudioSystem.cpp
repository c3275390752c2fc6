/*
 * Ties a runtime to the backend that makes its sound. A play is written to the record first and
 * then passed to the backend, so the record reads the same with or without a device.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/NullAudioBackend.h"
#ifdef __EMSCRIPTEN__
#include "platform/audio/web/WebAudioBackend.h"
#else
#include "platform/audio/sdl/SdlAudioBackend.h"
#endif
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"

namespace engine {

AudioSystem::AudioSystem(Runtime& runtime, std::unique_ptr<AudioBackend> backend)
    : _runtime(runtime)
    , _backend(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
    _runtime.SetService<AudioSystem>(this);
}

AudioSystem::~AudioSystem() {
    // Clears the slot only while it still points here, so a system registered later keeps its
    // place when this one goes.
    if (_runtime.GetService<AudioSystem>() == this) _runtime.SetService<AudioSystem>(nullptr);
}

std::unique_ptr<AudioBackend> AudioSystem::OpenBackend(bool headless) {
    if (headless) return std::make_unique<NullAudioBackend>();
#ifdef __EMSCRIPTEN__
    auto device = WebAudioBackend::Open();
#else
    auto device = SdlAudioBackend::Open();
#endif
    if (!device) {
        Debug::LogWarning("audio: " + device.Error() + "; playing without sound");
        return std::make_unique<NullAudioBackend>();
    }
    return std::move(device).Value();
}

void AudioSystem::Play(std::uint32_t voice, const AudioClipPtr& clip, std::string_view source, float volume,
                       bool muted) {
    const TimeState& clock = _runtime.Clock();
    // Next may hand back the oldest entry with its old values, so every field has to be set here.
    PlayedClip& entry = _played.Next();
    entry.clip.assign(clip->Name());
    entry.source.assign(source);
    entry.frame = clock.frameCount;
    entry.realtime = clock.realtimeSinceStartup;
    entry.volume = volume;
    entry.muted = muted;
    ++_playedCount;
    // A muted play still starts, at gain 0, so a later SetGain can bring it in partway through.
    _backend->Play(voice, clip, muted ? 0.0f : volume);
}

} // namespace engine
