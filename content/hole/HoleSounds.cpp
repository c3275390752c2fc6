/*
 * Makes the hole scene's sounds in code and raises the swallow's pitch as catches follow each
 * other. AddHoleSounds puts the effects into the sound manager under the names they are cued by,
 * then adds the streak component to the same object. From there the component runs on events: a
 * catch updates the streak and then cues the swallow at the pitch that streak gives, and a reset
 * clears it.
 */
#include "content/hole/HoleSounds.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/common/SoundSet.h"
#include "framework/Events.h"
#include "game/audio/SoundNames.h"
#include "platform/audio/AudioSynth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace content::hole {

using engine::AudioClipPtr;
using engine::AudioSynth;
using engine::NoiseDef;
using engine::ToneDef;
using engine::Waveform;
using Torvane::Events;

namespace {
// Semitones in an octave: both the most steps the pitch climbs and the divisor that makes one step
// a semitone.
constexpr int kOctave = 12;
} // namespace

void SwallowStreak::Awake() {
    Events::ObstacleHitLayerChanger += {this, &SwallowStreak::OnObstacleHit};
    Events::GamePreReset += {this, &SwallowStreak::OnGamePreReset};
}

void SwallowStreak::OnDestroy() {
    Events::ObstacleHitLayerChanger -= {this, &SwallowStreak::OnObstacleHit};
    Events::GamePreReset -= {this, &SwallowStreak::OnGamePreReset};
}

// A streak of 1 gives 0 steps and pitch 1, a streak of 8 gives 7 steps and about 1.5, and 13 or
// more stays at 2. The clamp also keeps a streak of 0 at pitch 1.
float SwallowStreak::Pitch() const {
    const int steps = std::clamp(streak - 1, 0, kOctave);
    return std::pow(2.0f, static_cast<float>(steps) / kOctave);
}

void SwallowStreak::OnObstacleHit() {
    const double now = engine::Time::GameTime();
    // Compared before _lastCatch is overwritten, so the gap runs from catch to catch. Catches at
    // 10.0, 10.5 and 11.2 seconds give streaks of 1, 2 and 1, the last gap being over 0.6.
    streak = now - _lastCatch <= streakGap ? streak + 1 : 1;
    _lastCatch = now;
    SoundManager::Cue(sounds::Swallow, Pitch());
}

void SwallowStreak::OnGamePreReset() {
    streak = 0;
    // Far in the past, so a new run's first catch starts at 1 even if it comes soon after the old
    // run's last one.
    _lastCatch = -1e9;
}

void AddHoleSounds(SoundManager& sound) {
    sound.effects.push_back(AudioSynth::Tone(sounds::Swallow, ToneDef{.frequency = 240,
                                                                      .endFrequency = 520,
                                                                      .seconds = 0.09f,
                                                                      .volume = 0.26f,
                                                                      .wave = Waveform::Sine,
                                                                      .attack = 0.003f,
                                                                      .release = 0.05f}));
    // A noise burst over a falling tone; the noise lasts 0.15 seconds longer and forms the tail.
    const std::array<AudioClipPtr, 2> boom = {
        AudioSynth::Noise(
            "bomb.blast",
            NoiseDef{.seconds = 0.6f, .volume = 0.5f, .release = 0.5f, .smoothing = 0.9f, .seed = 11}),
        AudioSynth::Tone("bomb.drop", ToneDef{.frequency = 130,
                                              .endFrequency = 38,
                                              .seconds = 0.45f,
                                              .volume = 0.4f,
                                              .wave = Waveform::Square,
                                              .release = 0.3f}),
    };
    sound.effects.push_back(AudioSynth::Mix(sounds::Bomb, boom));
    // Two tones a fifth apart (294 / 196 = 1.5) climb about an octave together, the upper one
    // quieter and slower to come in.
    const std::array<AudioClipPtr, 2> grow = {
        AudioSynth::Tone("growth.low", ToneDef{.frequency = 196,
                                               .endFrequency = 392,
                                               .seconds = 0.45f,
                                               .volume = 0.25f,
                                               .wave = Waveform::Triangle,
                                               .attack = 0.05f,
                                               .release = 0.2f}),
        AudioSynth::Tone("growth.high", ToneDef{.frequency = 294,
                                                .endFrequency = 587,
                                                .seconds = 0.45f,
                                                .volume = 0.18f,
                                                .wave = Waveform::Triangle,
                                                .attack = 0.08f,
                                                .release = 0.2f}),
    };
    sound.effects.push_back(AudioSynth::Mix(sounds::Growth, grow));
    sound.GetGameObject().AddComponent<SwallowStreak>();
}

// The drum rows repeat one bar of 16 steps four times, to match the four bars written out for the
// other parts. Keep every row at 64 steps when editing, or the parts drift apart. The two pads
// hold a fifth on each bar's bass root: A, F, C, G.
AudioClipPtr HoleMusic() {
    namespace in = instruments;
    // Slower and darker than the runner: A minor, a pad under a bell line.
    return RenderMusic(
        "hole", 104, 4,
        {{in::Kick(), Repeat("A1 . . . . . . . A1 . A1 . . . . .", 4)},
         {in::Snare(), Repeat(". . . . x . . . . . . . x . . x", 4)},
         {in::Hat(), Repeat("x . x . x . x . x . x . x . x .", 4)},
         {in::Bass(), "A1 - - . A1 . E2 . A1 - - . G1 . A1 . | F1 - - . F1 . C2 . F1 - - . E1 . F1 . | "
                      "C2 - - . C2 . G2 . C2 - - . B1 . C2 . | G1 - - . G1 . D2 . G1 - - . E2 . D2 ."},
         {in::Pad(), "A3 - - - - - - - - - - - - - - . | F3 - - - - - - - - - - - - - - . | "
                     "C4 - - - - - - - - - - - - - - . | G3 - - - - - - - - - - - - - - ."},
         {in::Pad(), "E4 - - - - - - - - - - - - - - . | C4 - - - - - - - - - - - - - - . | "
                     "G4 - - - - - - - - - - - - - - . | D4 - - - - - - - - - - - - - - ."},
         {in::Bell(), "A5 . . E5 . . C5 . . . E5 . A5 . . . | F5 . . C5 . . A4 . . . C5 . F5 . . . | "
                      "G5 . . E5 . . C5 . . . E5 . G5 . . . | D5 . . B4 . . G4 . . . B4 . D5 . E5 ."}});
}

} // namespace content::hole
