// AudioSynth: small procedural sounds (tones with a pitch sweep, noise bursts), so content can
// make its effects without shipping recordings. Deterministic: the same definition always
// gives the same samples (noise has its own seed and never touches the game's generator).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/AudioClip.h"

namespace engine {

enum class Waveform : std::uint8_t { Sine, Square, Triangle, Saw };

/// A tone. Times in seconds, frequencies in Hz, volume 0..1 (peak).
struct ToneDef {
    float frequency = 440.0f;
    float endFrequency = 0.0f; ///< the pitch at the end (sliding from `frequency`); 0 = no slide
    float seconds = 0.1f;
    float volume = 0.5f;
    Waveform wave = Waveform::Sine;
    float attack = 0.005f; ///< linear fade-in
    float release = 0.05f; ///< linear fade-out at the end
    int sampleRate = 22050;
};

/// A burst of white noise, optionally smoothed (a one-pole low-pass) for a duller thud.
struct NoiseDef {
    float seconds = 0.1f;
    float volume = 0.5f;
    float attack = 0.002f;
    float release = 0.08f;
    float smoothing = 0.0f; ///< 0 = bright hiss .. 0.99 = dull rumble
    std::uint32_t seed = 1;
    int sampleRate = 22050;
};

class AudioSynth {
public:
    [[nodiscard]] static AudioClipPtr Tone(std::string name, const ToneDef& def);
    [[nodiscard]] static AudioClipPtr Noise(std::string name, const NoiseDef& def);
    /// The clips one after another (mono; all at the first clip's rate, others are skipped).
    [[nodiscard]] static AudioClipPtr Sequence(std::string name, std::span<const AudioClipPtr> clips);
    /// The clips played together, summed and clipped (mono; same rule as Sequence).
    [[nodiscard]] static AudioClipPtr Mix(std::string name, std::span<const AudioClipPtr> clips);
};

} // namespace engine
