/*
 * Computes mono 16-bit clips in memory. Tone and Noise settle the rate and frame count first, then
 * make each sample as a wave or noise value times volume times envelope. Sequence and Mix combine
 * finished clips: the first entry sets the rate, and entries that are null, stereo or at another
 * rate are left out silently. No state survives a call, so a noise seed repeats its sound.
 */
#include "platform/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

namespace {

std::size_t FramesFor(float seconds, int rate) {
    // Written as a negation so that NaN also gives 0 frames.
    if (!(seconds > 0) || rate <= 0) return 0;
    return static_cast<std::size_t>(std::min(seconds, 60.0f) * static_cast<float>(rate));
}

float Envelope(std::size_t i, std::size_t frames, int rate, float attack, float release) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    // Needs i < frames, as the subtraction is unsigned. The last sample has one step left: at 1000
    // Hz with a 0.01 s release its gain is 0.1, not 0.
    const float left = static_cast<float>(frames - i) / static_cast<float>(rate);
    float gain = 1.0f;
    if (attack > 0 && t < attack) gain = std::min(gain, t / attack);
    if (release > 0 && left < release) gain = std::min(gain, left / release);
    return gain;
}

std::int16_t ToSample(float v) {
    // Clamping before the conversion makes loud input flatten at 32767 instead of wrapping round.
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

int SafeRate(int rate) {
    return std::clamp(rate, 1000, 192000);
}

} // namespace

AudioClipPtr AudioSynth::Tone(std::string name, const ToneDef& def) {
    const int rate = SafeRate(def.sampleRate);
    const std::size_t frames = FramesFor(def.seconds, rate);
    std::vector<std::int16_t> samples(frames);
    const float end = def.endFrequency > 0 ? def.endFrequency : def.frequency;
    double phase = 0; // in cycles, so a slide stays continuous
    for (std::size_t i = 0; i < frames; ++i) {
        // Runs from 0 to exactly 1 on the last frame; a single frame would divide by zero.
        const float along = frames > 1 ? static_cast<float>(i) / static_cast<float>(frames - 1) : 0.0f;
        const float frequency = def.frequency + (end - def.frequency) * along;
        const double p = phase - std::floor(phase);
        float v = 0;
        switch (def.wave) {
        case Waveform::Sine:
            v = static_cast<float>(std::sin(2 * std::numbers::pi * p));
            break;
        case Waveform::Square:
            v = p < 0.5 ? 1.0f : -1.0f;
            break;
        case Waveform::Triangle:
            // Rises from -1 at p = 0 to 1 at 0.5, then falls: p = 0.75 gives 0.
            v = static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
            break;
        case Waveform::Saw:
            v = static_cast<float>(2 * p - 1);
            break;
        }
        samples[i] = ToSample(v * def.volume * Envelope(i, frames, rate, def.attack, def.release));
        phase += static_cast<double>(frequency) / rate;
    }
    return std::make_shared<AudioClip>(std::move(name), rate, 1, std::move(samples));
}

AudioClipPtr AudioSynth::Noise(std::string name, const NoiseDef& def) {
    const int rate = SafeRate(def.sampleRate);
    const std::size_t frames = FramesFor(def.seconds, rate);
    std::vector<std::int16_t> samples(frames);
    // Xorshift never leaves 0, so seed 0 becomes 1.
    std::uint32_t state = def.seed ? def.seed : 1;
    // Stays below 1, where the filter would never move from its initial 0.
    const float keep = std::clamp(def.smoothing, 0.0f, 0.99f);
    float filtered = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        // xorshift32: tiny, and independent of the game's seeded generator.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
        // Each output leans on the previous one, which dulls the noise. With keep 0.6 the divisor
        // below is sqrt(0.4 / 1.6) = 0.5, doubling the level.
        filtered = keep * filtered + (1 - keep) * white;
        // Smoothing lowers the level; scale it back up so `volume` stays the rough peak.
        const float v = filtered / std::max(0.1f, std::sqrt((1 - keep) / (1 + keep)));
        samples[i] = ToSample(v * def.volume * Envelope(i, frames, rate, def.attack, def.release));
    }
    return std::make_shared<AudioClip>(std::move(name), rate, 1, std::move(samples));
}

AudioClipPtr AudioSynth::Sequence(std::string name, std::span<const AudioClipPtr> clips) {
    std::vector<std::int16_t> samples;
    // A null first entry means 22050, so later clips at other rates drop out.
    const int rate = !clips.empty() && clips[0] ? clips[0]->SampleRate() : 22050;
    for (const auto& clip : clips)
        if (clip && clip->Channels() == 1 && clip->SampleRate() == rate)
            samples.insert(samples.end(), clip->Samples().begin(), clip->Samples().end());
    return std::make_shared<AudioClip>(std::move(name), rate, 1, std::move(samples));
}

AudioClipPtr AudioSynth::Mix(std::string name, std::span<const AudioClipPtr> clips) {
    std::vector<float> sum;
    const int rate = !clips.empty() && clips[0] ? clips[0]->SampleRate() : 22050;
    for (const auto& clip : clips) {
        if (!clip || clip->Channels() != 1 || clip->SampleRate() != rate) continue;
        // Only grows, with new places at 0, so shorter clips simply end early.
        if (sum.size() < clip->Samples().size()) sum.resize(clip->Samples().size());
        for (std::size_t i = 0; i < clip->Samples().size(); ++i)
            sum[i] += clip->Samples()[i] / 32767.0f;
    }
    // Sums are clamped only here, once complete: 0.8 + 0.8 - 0.7 keeps its 0.9, where clamping at
    // each step would give 0.3.
    std::vector<std::int16_t> samples(sum.size());
    std::transform(sum.begin(), sum.end(), samples.begin(), ToSample);
    return std::make_shared<AudioClip>(std::move(name), rate, 1, std::move(samples));
}

} // namespace engine
