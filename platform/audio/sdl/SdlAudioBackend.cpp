/*
 * Plays the mix through an SDL device that pulls samples from a ring buffer. Submit fills the ring
 * on the caller's thread and Callback empties it on SDL's audio thread; the device lock guards the
 * ring and its counters on both sides. Playback starts once enough samples are queued and waits
 * for that amount again after the ring has run dry. When the ring is full, the oldest samples give
 * way to new ones.
 */
#include "platform/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/audio/Mixer.h"

namespace engine {

namespace {
constexpr std::size_t kRingSamples = Mixer::Rate / 2;   // half a second ahead at most
constexpr std::size_t kPrimeSamples = Mixer::Rate / 20; // what must be there to start again
} // namespace

struct SdlAudioBackend::Impl {
    SDL_AudioDeviceID device = 0;
    std::vector<std::int16_t> ring = std::vector<std::int16_t>(kRingSamples);
    std::size_t read = 0;
    std::size_t size = 0;
    bool priming = true;
    std::uint64_t played = 0;
    std::uint64_t silent = 0;

    ~Impl() {
        // Closing the device first ends the callbacks while the ring still exists. The device is 0
        // when opening it failed, and then only the subsystem is released.
        if (device) SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Runs on SDL's audio thread with the device lock held.
    static void Callback(void* user, Uint8* stream, int length) {
        auto& self = *static_cast<Impl*>(user);
        auto* out = reinterpret_cast<std::int16_t*>(stream);
        const std::size_t wanted = static_cast<std::size_t>(length) / sizeof(std::int16_t);
        if (self.priming && self.size >= kPrimeSamples) self.priming = false;
        std::size_t given = 0;
        if (!self.priming) {
            given = std::min(wanted, self.size);
            for (std::size_t i = 0; i < given; ++i)
                out[i] = self.ring[(self.read + i) % kRingSamples];
            self.read = (self.read + given) % kRingSamples;
            self.size -= given;
            // An empty ring goes back to silence until 1102 samples are queued, so a late mix
            // gives one gap rather than many short ones.
            if (self.size == 0) self.priming = true;
        }
        std::fill(out + given, out + wanted, std::int16_t{0});
        self.played += given;
        self.silent += wanted - given;
    }
};

SdlAudioBackend::SdlAudioBackend(PassKey, std::unique_ptr<Impl> impl)
    : _impl(std::move(impl)) {}

SdlAudioBackend::~SdlAudioBackend() = default;

Result<std::unique_ptr<SdlAudioBackend>> SdlAudioBackend::Open() {
    using R = Result<std::unique_ptr<SdlAudioBackend>>;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return R::Failure(std::string("no audio (SDL: ") + SDL_GetError() + ")");
    // From here on Impl's destructor balances the SDL_InitSubSystem above, on the failure return
    // too.
    auto impl = std::make_unique<Impl>();
    SDL_AudioSpec want{};
    want.freq = Mixer::Rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &Impl::Callback;
    // The callback keeps this address; moving the unique_ptr below does not move the Impl it
    // points to.
    want.userdata = impl.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts the mix to whatever the device takes.
    impl->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (impl->device == 0)
        return R::Failure(std::string("no audio device opens (SDL: ") + SDL_GetError() + ")");
    // SDL opens a device paused; the callbacks start here and give silence until enough is queued.
    SDL_PauseAudioDevice(impl->device, 0);
    return std::make_unique<SdlAudioBackend>(PassKey{}, std::move(impl));
}

void SdlAudioBackend::Submit(std::span<const std::int16_t> samples) {
    if (samples.size() > kRingSamples) samples = samples.last(kRingSamples);
    SDL_LockAudioDevice(_impl->device);
    Impl& r = *_impl;
    // Room is made by skipping the oldest samples: with 11000 queued and 100 new ones, 75 are
    // dropped and the ring ends up full at 11025.
    const std::size_t overflow =
        r.size + samples.size() > kRingSamples ? r.size + samples.size() - kRingSamples : 0;
    r.read = (r.read + overflow) % kRingSamples;
    r.size -= overflow;
    std::size_t write = (r.read + r.size) % kRingSamples;
    for (std::int16_t s : samples) {
        r.ring[write] = s;
        write = write + 1 == kRingSamples ? 0 : write + 1;
    }
    r.size += samples.size();
    SDL_UnlockAudioDevice(_impl->device);
}

std::size_t SdlAudioBackend::Queued() const {
    SDL_LockAudioDevice(_impl->device);
    const std::size_t queued = _impl->size;
    SDL_UnlockAudioDevice(_impl->device);
    return queued;
}

std::uint64_t SdlAudioBackend::PlayedSamples() const {
    SDL_LockAudioDevice(_impl->device);
    const std::uint64_t played = _impl->played;
    SDL_UnlockAudioDevice(_impl->device);
    return played;
}

std::uint64_t SdlAudioBackend::SilentSamples() const {
    SDL_LockAudioDevice(_impl->device);
    const std::uint64_t silent = _impl->silent;
    SDL_UnlockAudioDevice(_impl->device);
    return silent;
}

} // namespace engine
