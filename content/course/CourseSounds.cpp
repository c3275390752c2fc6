/*
 * Synthesises the course's effects and music in code, with no sound files. Slide and TwoNotes
 * shape the tonal effects, and AddCourseSounds appends the finished clips to the sound manager
 * under the shared names from sounds. The music is written as step patterns, one per instrument,
 * and rendered into a single clip.
 */
#include "content/course/CourseSounds.h"

#include <array>

#include "content/common/SoundSet.h"
#include "game/audio/SoundNames.h"
#include "platform/audio/AudioSynth.h"

namespace content::course {

using engine::AudioClipPtr;
using engine::AudioSynth;
using engine::NoiseDef;
using engine::ToneDef;
using engine::Waveform;

namespace {

// Glides from one pitch to the other; equal pitches give a steady note. The release scales with
// the length, so the 0.12 s jump fades over its last 0.06 s.
AudioClipPtr Slide(const char* name, float from, float to, float seconds, float volume, Waveform wave) {
    return AudioSynth::Tone(name, ToneDef{.frequency = from,
                                          .endFrequency = to,
                                          .seconds = seconds,
                                          .volume = volume,
                                          .wave = wave,
                                          .attack = 0.003f,
                                          .release = seconds * 0.5f});
}

// The second note lasts 1.6 times as long as the first, to let the end ring: the checkpoint's
// notes take 0.09 s and 0.144 s.
AudioClipPtr TwoNotes(const char* name, float first, float second, float seconds, float volume) {
    const std::array<AudioClipPtr, 2> notes = {
        Slide(name, first, first, seconds, volume, Waveform::Triangle),
        Slide(name, second, second, seconds * 1.6f, volume, Waveform::Triangle)};
    return AudioSynth::Sequence(name, notes);
}

} // namespace

void AddCourseSounds(SoundManager& sound) {
    {
        // The dash layers a 0.2 s rush of noise with a quieter falling tone of 0.16 s. Only the
        // mix is added to the effects; the two layers are not.
        const std::array<AudioClipPtr, 2> rush = {
            AudioSynth::Noise("dash.air", NoiseDef{.seconds = 0.2f,
                                                   .volume = 0.3f,
                                                   .attack = 0.01f,
                                                   .release = 0.15f,
                                                   .smoothing = 0.3f,
                                                   .seed = 3}),
            Slide("dash.tone", 600, 240, 0.16f, 0.15f, Waveform::Saw),
        };
        sound.effects.push_back(AudioSynth::Mix(sounds::Dash, rush));
    }
    sound.effects.push_back(Slide(sounds::Jump, 260, 540, 0.12f, 0.28f, Waveform::Square));
    sound.effects.push_back(Slide(sounds::AirJump, 420, 980, 0.14f, 0.26f, Waveform::Triangle));
    sound.effects.push_back(AudioSynth::Noise(
        sounds::Land,
        NoiseDef{.seconds = 0.09f, .volume = 0.4f, .release = 0.07f, .smoothing = 0.9f, .seed = 5}));
    sound.effects.push_back(Slide(sounds::Fall, 720, 110, 0.7f, 0.3f, Waveform::Triangle));
    sound.effects.push_back(TwoNotes(sounds::Checkpoint, 784.0f, 1174.7f, 0.09f, 0.32f));
    sound.effects.push_back(TwoNotes(sounds::Pickup, 1318.5f, 1760.0f, 0.05f, 0.28f));
    sound.effects.push_back(Slide(sounds::Carry, 180, 360, 0.1f, 0.3f, Waveform::Sine));
    sound.effects.push_back(Slide(sounds::Drop, 360, 150, 0.12f, 0.3f, Waveform::Sine));
}

// Each voice spans 64 steps: the drums repeat a 16-step bar four times, while bass and lead write
// out four bars. Keep the counts equal when editing, so the voices stay aligned. The bass moves
// through G, E, C and D, and the lead follows with notes of the same chords.
AudioClipPtr CourseMusic() {
    namespace in = instruments;
    // Quick and bright: G major, a bouncing bass and a skipping lead.
    return RenderMusic(
        "course", 138, 4,
        {{in::Kick(), Repeat("G1 . . . G1 . . . G1 . . G1 G1 . . .", 4)},
         {in::Snare(), Repeat(". . . . x . . . . . . . x . x .", 4)},
         {in::Hat(), Repeat("x . x x x . x x x . x x x . x x", 4)},
         {in::Bass(), "G1 . G2 . G1 . G2 . G1 . G2 . D2 . G2 . | E1 . E2 . E1 . E2 . E1 . E2 . B1 . E2 . | "
                      "C2 . C3 . C2 . C3 . C2 . C3 . G2 . C3 . | D2 . D3 . D2 . D3 . D2 . D3 . A2 . F#2 ."},
         {in::Lead(),
          "B4 . D5 G5 . D5 B4 . G4 . B4 D5 . B4 G4 . | G4 . B4 E5 . B4 G4 . E4 . G4 B4 . G4 E4 . | "
          "E5 . G5 C6 . G5 E5 . C5 . E5 G5 . E5 C5 . | F#5 . A5 D6 . A5 F#5 . D5 . F#5 A5 - - - ."}});
}

} // namespace content::course
