#include "content/common/SoundSet.h"

#include <array>
#include <initializer_list>
#include <vector>

#include "platform/audio/AudioSynth.h"

namespace content {
namespace {

using engine::AudioClipPtr;
using engine::AudioSynth;
using engine::NoiseDef;
using engine::ToneDef;
using engine::Waveform;

AudioClipPtr Note(const char* name, float hz, float seconds, float volume,
                  Waveform wave = Waveform::Triangle) {
    return AudioSynth::Tone(name, ToneDef{.frequency = hz,
                                          .seconds = seconds,
                                          .volume = volume,
                                          .wave = wave,
                                          .attack = 0.004f,
                                          .release = seconds * 0.6f});
}

AudioClipPtr Notes(const char* name, std::initializer_list<float> hz, float seconds, float volume) {
    std::vector<AudioClipPtr> parts;
    for (float f : hz)
        parts.push_back(Note(name, f, seconds, volume));
    return AudioSynth::Sequence(name, parts);
}

} // namespace

void AssignSounds(SoundManager& sound) {
    sound.click = AudioSynth::Tone("click", ToneDef{.frequency = 1400,
                                                    .endFrequency = 900,
                                                    .seconds = 0.035f,
                                                    .volume = 0.35f,
                                                    .wave = Waveform::Square,
                                                    .release = 0.02f});
    sound.skinUnlocked = Notes("skinUnlocked", {523.25f, 659.25f, 783.99f, 1046.5f}, 0.07f, 0.45f);
    sound.skinUnlockFailed = AudioSynth::Tone(
        "skinUnlockFailed",
        ToneDef{
            .frequency = 220, .endFrequency = 140, .seconds = 0.22f, .volume = 0.35f, .wave = Waveform::Saw});
    // The pickup and finish-block pop: a quick upward blip.
    sound.obstacle = AudioSynth::Tone("obstacle", ToneDef{.frequency = 520,
                                                          .endFrequency = 880,
                                                          .seconds = 0.07f,
                                                          .volume = 0.45f,
                                                          .wave = Waveform::Sine,
                                                          .release = 0.04f});
    sound.cube = AudioSynth::Tone("cube", ToneDef{.frequency = 660, .seconds = 0.06f, .volume = 0.4f});
    sound.coin = Notes("coin", {987.77f, 1318.5f}, 0.06f, 0.4f);
    {
        const std::array<AudioClipPtr, 2> layers = {
            AudioSynth::Noise(
                "black.crunch",
                NoiseDef{.seconds = 0.1f, .volume = 0.5f, .release = 0.07f, .smoothing = 0.55f}),
            AudioSynth::Tone("black.knock",
                             ToneDef{.frequency = 180, .endFrequency = 90, .seconds = 0.1f, .volume = 0.4f}),
        };
        sound.black = AudioSynth::Mix("black", layers);
    }
    {
        const std::array<AudioClipPtr, 2> layers = {
            AudioSynth::Noise(
                "playerHit.thud",
                NoiseDef{.seconds = 0.16f, .volume = 0.45f, .release = 0.12f, .smoothing = 0.85f}),
            AudioSynth::Tone("playerHit.drop", ToneDef{.frequency = 320,
                                                       .endFrequency = 110,
                                                       .seconds = 0.18f,
                                                       .volume = 0.35f,
                                                       .wave = Waveform::Square}),
        };
        sound.playerHit = AudioSynth::Mix("playerHit", layers);
    }
    {
        const std::array<AudioClipPtr, 4> fanfare = {
            Note("levelComplete", 523.25f, 0.09f, 0.45f), Note("levelComplete", 659.25f, 0.09f, 0.45f),
            Note("levelComplete", 783.99f, 0.09f, 0.45f), Note("levelComplete", 1046.5f, 0.35f, 0.5f)};
        sound.levelComplete = AudioSynth::Sequence("levelComplete", fanfare);
    }
}

} // namespace content
