#include "platform/audio/web/WebAudioBackend.h"

#include <emscripten/emscripten.h>

#include "platform/audio/Mixer.h"

namespace engine {
namespace {

// The page keeps one context and where the next block starts in Module.stackrunAudio.
// clang-format off
EM_JS(int, stackrun_audio_open, (), {
    if (Module.stackrunAudio) return 1;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    const audio = { context: new Context(), next: 0 };
    Module.stackrunAudio = audio;
    // Browsers let a page start sound only from a gesture; the first one unmutes the game.
    const events = ["pointerdown", "touchend", "mousedown", "keydown"];
    const unmute = () => {
        audio.context.resume().then(() => {
            if (audio.context.state === "running") events.forEach((e) => window.removeEventListener(e, unmute, true));
        }, () => {});
    };
    events.forEach((e) => window.addEventListener(e, unmute, true));
    return 1;
});

EM_JS(void, stackrun_audio_close, (), {
    const audio = Module.stackrunAudio;
    if (!audio) return;
    audio.context.close();
    delete Module.stackrunAudio;
});

EM_JS(int, stackrun_audio_running, (), {
    const audio = Module.stackrunAudio;
    return audio && audio.context.state === "running" ? 1 : 0;
});

// A block of the mix as a buffer, started where the last one ends. A schedule that fell behind
// (a slow frame, a hidden tab) or ran far ahead starts again just ahead of the clock.
EM_JS(void, stackrun_audio_submit, (const short* samples, int count, int rate), {
    const audio = Module.stackrunAudio;
    if (!audio || audio.context.state !== "running" || count <= 0) return;
    const context = audio.context;
    let buffer;
    try {
        buffer = context.createBuffer(1, count, rate);
    } catch (e) {
        return;
    }
    const pcm = HEAP16.subarray(samples >> 1, (samples >> 1) + count);
    const out = buffer.getChannelData(0);
    for (let i = 0; i < count; ++i) out[i] = pcm[i] / 32768;
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    source.onended = () => source.disconnect();
    const now = context.currentTime;
    if (!(audio.next > now + 0.01) || audio.next > now + 0.5) audio.next = now + 0.05;
    source.start(audio.next);
    audio.next += count / rate;
});
// clang-format on

} // namespace

Result<std::unique_ptr<WebAudioBackend>> WebAudioBackend::Open() {
    if (!stackrun_audio_open())
        return Result<std::unique_ptr<WebAudioBackend>>::Failure("the browser has no Web Audio");
    return std::make_unique<WebAudioBackend>();
}

WebAudioBackend::~WebAudioBackend() {
    stackrun_audio_close();
}

// False until the browser lets the context run, which may take a gesture on the page; until then
// Play has no effect beyond preparing the buffer.
bool WebAudioBackend::Running() const {
    return stackrun_audio_running() != 0;
}

void WebAudioBackend::Submit(std::span<const std::int16_t> samples) {
    // Gathered into blocks of a few frames: fewer buffers for the page to make and schedule.
    _pending.insert(_pending.end(), samples.begin(), samples.end());
    if (_pending.size() < kBlockSamples) return;
    stackrun_audio_submit(_pending.data(), static_cast<int>(_pending.size()), Mixer::Rate);
    _pending.clear();
}

} // namespace engine
