/*
 * Mixes the voices down to mono 16-bit samples. Play claims a slot and returns its index with a
 * generation number; later calls look the id up through Find, so an id whose voice has ended or
 * been replaced does nothing. Render splits the request into blocks, and RenderBlock works out the
 * music gain for each sample, sums the voices in float and limits the sum. The count of samples
 * rendered so far serves as the clock for voice age and ducking, so both stand still while nothing
 * is rendered.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Zero, negative and NaN lengths all give 0, which FadeOut takes as an immediate stop.
std::uint64_t SamplesFor(float seconds) {
    return seconds > 0 ? static_cast<std::uint64_t>(std::lround(seconds * Mixer::Rate)) : 0;
}

// Moves `value` toward `target` by at most `step`.
float Approach(float value, float target, float step) {
    if (value < target) return std::min(target, value + step);
    return std::max(target, value - step);
}

float Limit(float x, float knee) {
    const float magnitude = std::fabs(x);
    if (magnitude <= knee) return x;
    // Above the knee the curve bends toward full scale and never reaches it.
    const float room = 1.0f - knee;
    // The slope is 1 at the knee, so the curve joins the straight part without a corner. With a
    // knee of 0.8, an input of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.952.
    const float bent = knee + room * std::tanh((magnitude - knee) / room);
    return std::copysign(std::min(bent, 0.999f), x);
}

} // namespace

Mixer::Voice* Mixer::Find(VoiceId voice) {
    if (!voice || voice.slot >= _voices.size()) return nullptr;
    Voice& v = _voices[voice.slot];
    // A reused slot has a new generation, so an old id cannot stop or change the sound that lives
    // there now.
    return v.active && v.generation == voice.generation ? &v : nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId voice) const {
    return const_cast<Mixer*>(this)->Find(voice);
}

std::size_t Mixer::FreeSlot(const AudioClip* clip) {
    std::size_t sameClip = 0;
    std::size_t oldestSame = 0;
    for (std::size_t i = 0; i < _voices.size(); ++i) {
        const Voice& v = _voices[i];
        if (!v.active || v.clip.get() != clip) continue;
        // The first match sets oldestSame whatever its age, because the initial 0 may be another
        // clip's slot.
        if (sameClip++ == 0 || v.started < _voices[oldestSame].started) oldestSame = i;
    }
    // Tested before looking for an idle slot, so a clip fired again and again takes over its own
    // oldest voice even while other slots are free.
    if (sameClip >= ClipVoiceLimit) {
        ++_taken;
        _voices[oldestSame].active = false;
        return oldestSame;
    }
    for (std::size_t i = 0; i < _voices.size(); ++i)
        if (!_voices[i].active) return i;
    // Every voice busy: the quietest effect gives way, the oldest among equals; the music only
    // when nothing else plays.
    auto yieldsBefore = [](const Voice& a, const Voice& b) {
        if (a.bus != b.bus) return a.bus == AudioBus::Effects;
        // The fade counts too: a gain of 0.8 faded to half is 0.4 and gives way before a steady
        // 0.5.
        const float levelA = a.gain * a.fade, levelB = b.gain * b.fade;
        if (levelA != levelB) return levelA < levelB;
        return a.started < b.started;
    };
    std::size_t pick = 0;
    for (std::size_t i = 1; i < _voices.size(); ++i)
        if (yieldsBefore(_voices[i], _voices[pick])) pick = i;
    ++_taken;
    _voices[pick].clip.reset();
    _voices[pick].active = false;
    return pick;
}

VoiceId Mixer::Play(const AudioClipPtr& clip, AudioBus bus, float gain, float pitch, bool loop) {
    // MixVoice needs at least one frame; looping an empty clip would read outside its samples.
    if (!clip || clip->FrameCount() == 0) return {};
    const std::size_t slot = FreeSlot(clip.get());
    Voice& v = _voices[slot];
    v.clip = clip;
    v.position = 0;
    // Clip frames to advance per output sample: a clip at half the mix rate moves 0.5 at pitch 1
    // and 1.0 at pitch 2.
    v.step = static_cast<double>(clip->SampleRate()) / Rate * std::clamp(pitch, 0.125f, 8.0f);
    v.gain = std::clamp(gain, 0.0f, 1.0f);
    v.fade = 1;
    v.fadeStep = 0;
    v.started = _rendered;
    // Skips 0 when the counter comes round, so no voice carries generation 0.
    v.generation = ++_generations == 0 ? ++_generations : _generations;
    v.bus = bus;
    v.loop = loop;
    v.active = true;
    return {static_cast<std::uint32_t>(slot), v.generation};
}

void Mixer::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        v->active = false;
        v->clip.reset();
    }
}

void Mixer::FadeOut(VoiceId voice, float seconds) {
    Voice* v = Find(voice);
    if (!v) return;
    const std::uint64_t samples = SamplesFor(seconds);
    if (samples == 0) return Stop(voice);
    // Sized for a fade from full level: a voice already down to 0.5 is silent after half of
    // `seconds`.
    v->fadeStep = 1.0f / static_cast<float>(samples);
}

void Mixer::SetGain(VoiceId voice, float gain) {
    if (Voice* v = Find(voice)) v->gain = std::clamp(gain, 0.0f, 1.0f);
}

bool Mixer::IsPlaying(VoiceId voice) const {
    // A clip whose last frame fell at the very end of a block still counts as playing until the
    // next Render finds it finished.
    return Find(voice) != nullptr;
}

std::size_t Mixer::ActiveVoices() const {
    return static_cast<std::size_t>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.active; }));
}

void Mixer::StopAll() {
    for (Voice& v : _voices) {
        v.active = false;
        v.clip.reset();
    }
}

void Mixer::Duck(float seconds) {
    // The later end wins: with ducking set until sample 5000, a request ending at 3000 changes
    // nothing.
    _duckUntil = std::max(_duckUntil, _rendered + SamplesFor(seconds));
}

void Mixer::SetMusicPaused(bool paused) {
    _musicPaused = paused;
}

void Mixer::Render(std::span<std::int16_t> out) {
    while (!out.empty()) {
        // The per-sample gain buffers hold Block values, so no pass may be longer.
        const std::size_t count = std::min(out.size(), Block);
        RenderBlock(out.first(count));
        out = out.subspan(count);
    }
}

void Mixer::RenderBlock(std::span<std::int16_t> out) {
    const std::size_t count = out.size();
    // Each step covers the full distance in its set time: down to 0.4 over 100 samples is 0.006 a
    // sample. The divisor is at least 1, so a time of 0 becomes a jump within one sample.
    const float duckDown = (1 - _levels.duck) / std::max(1.0f, _levels.duckDown * Rate);
    const float duckUp = (1 - _levels.duck) / std::max(1.0f, _levels.duckUp * Rate);
    const float fadeStep = 1.0f / std::max(1.0f, _levels.pauseFade * Rate);
    for (std::size_t i = 0; i < count; ++i) {
        const bool ducked = _rendered + i < _duckUntil;
        _duckGain = Approach(_duckGain, ducked ? _levels.duck : 1.0f, ducked ? duckDown : duckUp);
        _pauseGain = Approach(_pauseGain, _musicPaused ? 0.0f : 1.0f, fadeStep);
        _musicGains[i] = _levels.music * _duckGain * _pauseGain;
    }
    // Faded out by a pause, the music holds its place instead of running on unheard.
    const bool musicHeld = _musicPaused && _pauseGain == 0 && _musicGains[count - 1] == 0;
    std::fill_n(_sum.begin(), count, 0.0f);
    std::array<float, Block> effectGains;
    std::fill_n(effectGains.begin(), count, _levels.effects);
    for (Voice& v : _voices) {
        if (!v.active) continue;
        if (v.bus == AudioBus::Music) {
            // A held voice skips MixVoice, so its fade stands still as well as its position; a
            // fade-out asked for meanwhile runs after the resume.
            if (!musicHeld) MixVoice(v, count, _musicGains.data());
        } else {
            MixVoice(v, count, effectGains.data());
        }
    }
    // Limiting comes after the sum, as voices that are quiet alone can pass full scale together. A
    // bent value tops out at 0.999 * 32767, about 32734, which fits 16 bits.
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::int16_t>(std::lround(Limit(_sum[i], _levels.limiterKnee) * 32767.0f));
    // Advanced only after the block, since the ducking test above adds i to the number of the
    // block's first sample.
    _rendered += count;
}

void Mixer::MixVoice(Voice& v, std::size_t count, const float* busGain) {
    const AudioClip& clip = *v.clip;
    const auto& s = clip.Samples();
    const std::size_t frames = clip.FrameCount();
    const bool stereo = clip.Channels() == 2;
    auto at = [&](std::size_t frame) {
        // Stereo is averaged to mono: 16384 on the left and 0 on the right give 0.25.
        return stereo ? (s[2 * frame] + s[2 * frame + 1]) * (0.5f / 32768.0f) : s[frame] * (1.0f / 32768.0f);
    };
    for (std::size_t i = 0; i < count; ++i) {
        auto frame = static_cast<std::size_t>(v.position);
        if (frame >= frames) {
            if (!v.loop) {
                v.active = false;
                break;
            }
            v.position -= static_cast<double>(frames);
            frame = static_cast<std::size_t>(v.position);
        }
        const float t = static_cast<float>(v.position - static_cast<double>(frame));
        std::size_t next = frame + 1;
        // At the last frame a loop blends toward frame 0, which smooths the seam; a single play
        // blends with the same frame and so holds its value.
        if (next >= frames) next = v.loop ? 0 : frame;
        const float a = at(frame);
        // Linear interpolation: at position 2.25, between samples 0.2 and 0.6, the result is 0.3.
        const float sample = t == 0 ? a : a + (at(next) - a) * t;
        _sum[i] += sample * v.gain * v.fade * busGain[i];
        v.position += v.step;
        // Lowered after the sample is added, so a fade's first sample still sounds at the old
        // level. A step of 0 means no fade is running.
        if (v.fadeStep > 0) {
            v.fade -= v.fadeStep;
            if (v.fade <= 0) {
                v.active = false;
                break;
            }
        }
    }
    // Drops the voice's hold on the clip once it has played out or faded away. The references clip
    // and s point into it, so nothing may read them after this.
    if (!v.active) v.clip.reset();
}

} // namespace engine
