/*
 * Mixes all playing voices into one stereo float stream. Once Open has started the device, SDL
 * calls Impl::Callback on its own thread for each block of output; Play, Stop and SetGain only
 * edit entries in the voices vector, and the callback picks the changes up at its next block. The
 * device lock guards that vector. The frame counter is atomic and the rate is fixed before
 * playback starts, so both are read without the lock.
 */
#include "platform/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace engine {

namespace {

struct Voice {
    AudioClipPtr clip;
    double position = 0; // in clip frames
    // A 22050 Hz clip on a 48000 Hz device moves 22050 / 48000 = 0.459375 clip frames per output
    // frame.
    double step = 1;     // clip frames per output frame
    float gain = 1;
    bool playing = false;
};

} // namespace

struct SdlAudioBackend::Impl {
    SDL_AudioDeviceID device = 0;
    int rate = 48000;
    std::vector<Voice> voices; // by voice id
    std::atomic<std::uint64_t> mixedFrames{0};

    // The device is closed first because the callback uses the voices, which are destroyed after
    // this body. A failed open also ends here, with device 0, and so gives back the
    // SDL_InitSubSystem made in Open.
    ~Impl() {
        if (device) SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Runs on SDL's audio thread with the device lock held.
    static void Callback(void* user, Uint8* stream, int length) {
        auto& self = *static_cast<Impl*>(user);
        auto* out = reinterpret_cast<float*>(stream);
        // The length is in bytes and a frame is two floats: 8192 bytes are 1024 frames.
        const std::size_t frames = static_cast<std::size_t>(length) / (2 * sizeof(float));
        // SDL does not clear the buffer, and the voices below add to what is in it.
        std::fill(out, out + frames * 2, 0.0f);
        for (Voice& v : self.voices) {
            if (!v.playing) continue;
            const AudioClip& clip = *v.clip;
            const auto& s = clip.Samples();
            const std::size_t count = clip.FrameCount();
            const int ch = clip.Channels();
            for (std::size_t f = 0; f < frames; ++f) {
                const auto i = static_cast<std::size_t>(v.position);
                // An empty clip also stops here, before count - 1 below could wrap around.
                if (i >= count) {
                    v.playing = false;
                    break;
                }
                // Position 2.25 gives i = 2 and t = 0.25: three quarters of frame 2 plus one
                // quarter of frame 3. On the last frame j equals i, so its value is held.
                const float t = static_cast<float>(v.position - static_cast<double>(i));
                const std::size_t j = std::min(i + 1, count - 1);
                // A mono clip gives its one sample to both sides. Dividing by 32768 brings the
                // samples into -1 to just under 1.
                auto at = [&](std::size_t frame, int c) {
                    return s[frame * ch + (ch == 2 ? c : 0)] / 32768.0f;
                };
                for (int c = 0; c < 2; ++c)
                    out[2 * f + c] += v.gain * (at(i, c) + (at(j, c) - at(i, c)) * t);
                v.position += v.step;
            }
        }
        // Clamping waits until all voices are summed: 0.8 and 0.8 make 1.6, which goes out as 1.
        for (std::size_t k = 0; k < frames * 2; ++k)
            out[k] = std::clamp(out[k], -1.0f, 1.0f);
        self.mixedFrames.fetch_add(frames, std::memory_order_relaxed);
    }

    // The id is the index, so the vector grows to the highest id played, with idle voices in the
    // gaps. Call it with the device lock held: a resize moves the entries the callback walks
    // through.
    Voice& At(std::uint32_t id) {
        if (voices.size() <= id) voices.resize(id + 1);
        return voices[id];
    }
};

SdlAudioBackend::SdlAudioBackend(PassKey, std::unique_ptr<Impl> impl)
    : _impl(std::move(impl)) {}

SdlAudioBackend::~SdlAudioBackend() = default;

Result<std::unique_ptr<SdlAudioBackend>> SdlAudioBackend::Open() {
    using R = Result<std::unique_ptr<SdlAudioBackend>>;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return R::Failure(std::string("no audio (SDL: ") + SDL_GetError() + ")");
    auto impl = std::make_unique<Impl>();
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Impl::Callback;
    // The callback keeps this address; handing the unique_ptr on at the end does not move the Impl
    // itself.
    want.userdata = impl.get();
    SDL_AudioSpec have{};
    // Only the rate may differ from the request. SDL converts the sample format and channel count
    // if it must, so the callback can count on stereo floats.
    impl->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (impl->device == 0)
        return R::Failure(std::string("no audio device opens (SDL: ") + SDL_GetError() + ")");
    impl->rate = have.freq > 0 ? have.freq : 48000;
    // SDL opens a device paused, so the callback runs only from here on, with the Impl filled in.
    SDL_PauseAudioDevice(impl->device, 0);
    return std::make_unique<SdlAudioBackend>(PassKey{}, std::move(impl));
}

void SdlAudioBackend::Play(std::uint32_t voice, AudioClipPtr clip, float gain) {
    if (!clip) return;
    AudioClipPtr previous;
    SDL_LockAudioDevice(_impl->device);
    Voice& v = _impl->At(voice);
    previous = std::move(v.clip); // freed below, outside the lock
    // The rate has to be read before the next line moves the clip away.
    v.step = static_cast<double>(clip->SampleRate()) / _impl->rate;
    v.clip = std::move(clip);
    v.position = 0;
    v.gain = std::clamp(gain, 0.0f, 1.0f);
    v.playing = true;
    SDL_UnlockAudioDevice(_impl->device);
}

void SdlAudioBackend::Stop(std::uint32_t voice) {
    SDL_LockAudioDevice(_impl->device);
    // An id that has not been played is ignored rather than given an entry.
    if (voice < _impl->voices.size()) _impl->voices[voice].playing = false;
    SDL_UnlockAudioDevice(_impl->device);
}

void SdlAudioBackend::SetGain(std::uint32_t voice, float gain) {
    SDL_LockAudioDevice(_impl->device);
    if (voice < _impl->voices.size()) _impl->voices[voice].gain = std::clamp(gain, 0.0f, 1.0f);
    SDL_UnlockAudioDevice(_impl->device);
}

bool SdlAudioBackend::IsVoicePlaying(std::uint32_t voice) const {
    SDL_LockAudioDevice(_impl->device);
    const bool playing = voice < _impl->voices.size() && _impl->voices[voice].playing;
    SDL_UnlockAudioDevice(_impl->device);
    return playing;
}

std::uint64_t SdlAudioBackend::MixedFrames() const {
    return _impl->mixedFrames.load(std::memory_order_relaxed);
}

int SdlAudioBackend::DeviceRate() const {
    return _impl->rate;
}

} // namespace engine
