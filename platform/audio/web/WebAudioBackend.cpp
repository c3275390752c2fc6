/*
 * Plays clips through the browser's Web Audio. The first play of a clip copies its samples into a
 * page-side buffer and remembers the id; each play then starts a new source node on that buffer.
 * The context, buffers and voices live in one page object, made by stackrun_audio_open and removed
 * by stackrun_audio_close, and the other script functions check for it before doing anything.
 * Plays asked for while the context is not running are dropped.
 */
#include "platform/audio/web/WebAudioBackend.h"

#include <emscripten/emscripten.h>

namespace engine {
namespace {

// The page keeps one context, the buffers and the voices in Module.stackrunAudio.
// clang-format off
EM_JS(int, stackrun_audio_open, (), {
    if (Module.stackrunAudio) return 1;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    const audio = { context: new Context(), buffers: [], voices: new Map() };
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

// Voices are stopped before their context closes. Deleting the page object lets a later open build
// a new one, with buffer ids starting again at 0.
EM_JS(void, stackrun_audio_close, (), {
    const audio = Module.stackrunAudio;
    if (!audio) return;
    audio.voices.forEach((v) => { try { v.source.stop(); } catch (e) {} });
    audio.context.close();
    delete Module.stackrunAudio;
});

EM_JS(int, stackrun_audio_running, (), {
    const audio = Module.stackrunAudio;
    return audio && audio.context.state === "running" ? 1 : 0;
});

// 16-bit interleaved samples to a new AudioBuffer; its id, or -1.
EM_JS(int, stackrun_audio_buffer, (const short* samples, int frames, int channels, int rate), {
    const audio = Module.stackrunAudio;
    if (!audio || frames <= 0) return -1;
    let buffer;
    try {
        buffer = audio.context.createBuffer(channels, frames, rate);
    } catch (e) {
        return -1;
    }
    const pcm = HEAP16.subarray(samples >> 1, (samples >> 1) + frames * channels);
    for (let c = 0; c < channels; ++c) {
        // Web Audio keeps a separate float array for each channel, so the interleaved samples are
        // split up: in stereo, channel 1 of frame 3 comes from pcm[3 * 2 + 1], that is pcm[7].
        const out = buffer.getChannelData(c);
        for (let i = 0; i < frames; ++i) out[i] = pcm[i * channels + c] / 32768;
    }
    audio.buffers.push(buffer);
    return audio.buffers.length - 1;
});

// The entry is removed at once. The source's ended event comes later, no longer finds its own
// voice in the map and does nothing.
EM_JS(void, stackrun_audio_stop, (int voice), {
    const audio = Module.stackrunAudio;
    const v = audio && audio.voices.get(voice);
    if (!v) return;
    try { v.source.stop(); } catch (e) {}
    v.source.disconnect();
    v.gain.disconnect();
    audio.voices.delete(voice);
});

// A source node can be started only once, so each play builds a new source and gain. Starting one
// on a suspended context would hold it until the context resumes, and all the sounds asked for
// before the first gesture would then burst out together; hence the check on the state.
EM_JS(void, stackrun_audio_play, (int voice, int buffer, float gain), {
    const audio = Module.stackrunAudio;
    if (!audio || audio.context.state !== "running" || !audio.buffers[buffer]) return;
    const old = audio.voices.get(voice);
    if (old) {
        // Stopping the old source makes its ended event fire after the new voice has taken its
        // place in the map. The comparison with v in that handler keeps it from removing the new
        // voice.
        try { old.source.stop(); } catch (e) {}
        old.source.disconnect();
        old.gain.disconnect();
    }
    const source = audio.context.createBufferSource();
    source.buffer = audio.buffers[buffer];
    const level = audio.context.createGain();
    level.gain.value = gain;
    source.connect(level).connect(audio.context.destination);
    const v = { source: source, gain: level };
    source.onended = () => {
        if (audio.voices.get(voice) !== v) return;
        source.disconnect();
        level.disconnect();
        audio.voices.delete(voice);
    };
    audio.voices.set(voice, v);
    source.start();
});

// The first gain is the voice's gain node, the second that node's own parameter. This changes the
// sound already playing; a voice that has ended is ignored.
EM_JS(void, stackrun_audio_gain, (int voice, float gain), {
    const audio = Module.stackrunAudio;
    const v = audio && audio.voices.get(voice);
    if (v) v.gain.gain.value = gain;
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

void WebAudioBackend::Play(std::uint32_t voice, AudioClipPtr clip, float gain) {
    if (!clip || clip->FrameCount() == 0) return;
    auto it = _buffers.find(clip.get());
    // The map is keyed by the clip's address and holds a shared pointer to it as well. Without
    // that, a freed clip's address could be taken by a new clip, which would then play the old
    // buffer.
    if (it == _buffers.end()) {
        const int id = stackrun_audio_buffer(clip->Samples().data(), static_cast<int>(clip->FrameCount()),
                                             clip->Channels(), clip->SampleRate());
        // A refused clip is stored too, with id -1, so later plays do not try the conversion
        // again.
        it = _buffers.emplace(clip.get(), std::make_pair(clip, id)).first;
    }
    if (it->second.second < 0) return; // a rate or size the browser refused
    stackrun_audio_play(static_cast<int>(voice), it->second.second, gain);
}

void WebAudioBackend::Stop(std::uint32_t voice) {
    stackrun_audio_stop(static_cast<int>(voice));
}

void WebAudioBackend::SetGain(std::uint32_t voice, float gain) {
    stackrun_audio_gain(static_cast<int>(voice), gain);
}

} // namespace engine
