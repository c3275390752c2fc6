/*
 * Synthesises the game's sounds and music from numbers, with no audio files. Note and Notes cover
 * plain notes and runs, while richer effects layer noise and tones or string together tones that
 * slide. BuildSoundManager creates the object, lets AssignSounds fill in the clips and adds a
 * player for the music passed in. That music comes from the last part: Repeat writes out bars as
 * text, the instruments give the voices their sound, and RenderMusic turns both into a loop.
 */
#include "content/common/SoundSet.h"

#include <array>
#include <initializer_list>
#include <vector>

#include "game/audio/MusicPlayer.h"
#include "game/audio/SoundNames.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/Mixer.h"
#include "platform/core/GameObject.h"

namespace content {
namespace {

using engine::AudioClipPtr;
using engine::AudioSynth;
using engine::NoiseDef;
using engine::ToneDef;
using engine::Waveform;

// The release scales with the length: a 0.07 s note fades over 0.042 s, a 0.35 s note over 0.21 s.
// The 4 ms attack avoids the click of a sudden start.
AudioClipPtr Note(const char* name, float hz, float seconds, float volume,
                  Waveform wave = Waveform::Triangle) {
    return AudioSynth::Tone(name, ToneDef{.frequency = hz,
                                          .seconds = seconds,
                                          .volume = volume,
                                          .wave = wave,
                                          .attack = 0.004f,
                                          .release = seconds * 0.6f});
}

// Plays the pitches one after the other, all with the same length and volume. A run whose last
// note is longer has to be put together from Note calls, as the level fanfare is.
AudioClipPtr Notes(const char* name, std::initializer_list<float> hz, float seconds, float volume,
                   Waveform wave = Waveform::Triangle) {
    std::vector<AudioClipPtr> parts;
    for (float f : hz)
        parts.push_back(Note(name, f, seconds, volume, wave));
    return AudioSynth::Sequence(name, parts);
}

// The first two steps slide down by about a semitone in 0.2 s. The last falls much further, from
// 262 to 196 Hz, and lasts 0.6 s with a long release.
AudioClipPtr FailSting() {
    // Three falling steps, the last one sagging: the loss, heard apart from the hit before it.
    const std::array<AudioClipPtr, 3> steps = {
        AudioSynth::Tone(sounds::Fail, ToneDef{.frequency = 392,
                                               .endFrequency = 370,
                                               .seconds = 0.2f,
                                               .volume = 0.4f,
                                               .wave = Waveform::Triangle,
                                               .release = 0.06f}),
        AudioSynth::Tone(sounds::Fail, ToneDef{.frequency = 330,
                                               .endFrequency = 311,
                                               .seconds = 0.2f,
                                               .volume = 0.4f,
                                               .wave = Waveform::Triangle,
                                               .release = 0.06f}),
        AudioSynth::Tone(sounds::Fail, ToneDef{.frequency = 262,
                                               .endFrequency = 196,
                                               .seconds = 0.6f,
                                               .volume = 0.42f,
                                               .wave = Waveform::Triangle,
                                               .release = 0.35f}),
    };
    return AudioSynth::Sequence(sounds::Fail, steps);
}

// Noise that swells for 0.12 s and fades for 0.15 s, over a tone sliding up from 330 to 880 Hz.
// The layers have names of their own, and the finished mix carries sounds::Start.
AudioClipPtr StartWhoosh() {
    const std::array<AudioClipPtr, 2> layers = {
        AudioSynth::Noise("start.air", NoiseDef{.seconds = 0.28f,
                                                .volume = 0.25f,
                                                .attack = 0.12f,
                                                .release = 0.15f,
                                                .smoothing = 0.7f,
                                                .seed = 7}),
        AudioSynth::Tone("start.rise", ToneDef{.frequency = 330,
                                               .endFrequency = 880,
                                               .seconds = 0.22f,
                                               .volume = 0.22f,
                                               .wave = Waveform::Sine,
                                               .attack = 0.05f,
                                               .release = 0.1f}),
    };
    return AudioSynth::Mix(sounds::Start, layers);
}

} // namespace

// Gives each common effect its own field and puts the clips named by the sounds:: constants into
// the effects list. It writes over whatever the manager held before.
void AssignSounds(SoundManager& sound) {
    sound.click = AudioSynth::Tone("click", ToneDef{.frequency = 1400,
                                                    .endFrequency = 900,
                                                    .seconds = 0.035f,
                                                    .volume = 0.35f,
                                                    .wave = Waveform::Square,
                                                    .release = 0.02f});
    // A rising C major chord, C5 E5 G5 C6. The level fanfare uses the same four pitches, told
    // apart by longer notes and a held last one.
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
        // A burst of noise over a tone that drops an octave, both 0.1 s long. The volumes add up
        // to 0.9, so even peaks that meet stay below full scale.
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
        // The falling tone lasts 0.02 s longer than the noise, so the hit ends on the drop. The
        // volumes add up to 0.8.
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
        // Built from single notes because the last one is held for 0.35 s and is slightly louder,
        // which Notes cannot do.
        const std::array<AudioClipPtr, 4> fanfare = {
            Note("levelComplete", 523.25f, 0.09f, 0.45f), Note("levelComplete", 659.25f, 0.09f, 0.45f),
            Note("levelComplete", 783.99f, 0.09f, 0.45f), Note("levelComplete", 1046.5f, 0.35f, 0.5f)};
        sound.levelComplete = AudioSynth::Sequence("levelComplete", fanfare);
    }
    // Assigns the whole list at once, so clips added to effects earlier are lost. The star run
    // sits very high, up to 4186 Hz, and is kept quiet at 0.22.
    sound.effects = {
        FailSting(),
        StartWhoosh(),
        Notes(sounds::Stars, {2093.0f, 2637.0f, 3136.0f, 4186.0f, 3136.0f, 4186.0f}, 0.06f, 0.22f,
              Waveform::Sine),
    };
}

// The manager, its audio source and the music player share one object. The returned reference
// points to the component on that object, so the caller does not own it.
SoundManager& BuildSoundManager(const AudioClipPtr& music) {
    engine::GameObject& soundObject = engine::GameObject::Create("SoundManager");
    auto& sound = soundObject.AddComponent<SoundManager>();
    sound.source = soundObject.AddComponent<engine::AudioSource>();
    AssignSounds(sound);
    soundObject.AddComponent<MusicPlayer>().track = music;
    return sound;
}

// The separator follows the last bar too, so results can be joined directly: two times "C E" gives
// "C E | C E | ". A count of 0 or less gives an empty string.
std::string Repeat(const std::string& bar, int times) {
    std::string line;
    for (int i = 0; i < times; ++i)
        line += bar + " | ";
    return line;
}

namespace instruments {

// With a sustain of 0 the sound dies away after its 0.12 s decay, however long the written note
// is. The pitch drop gives the thump.
engine::Instrument Kick() {
    return {.wave = Waveform::Sine,
            .volume = 0.42f,
            .attack = 0.002f,
            .decay = 0.12f,
            .sustain = 0.0f,
            .release = 0.02f,
            .pitchDrop = 0.35f};
}
// Pure noise, so no waveform is set, and the written pitch should not matter to the sound.
engine::Instrument Snare() {
    return {.noise = true,
            .volume = 0.16f,
            .attack = 0.001f,
            .decay = 0.14f,
            .sustain = 0.0f,
            .release = 0.02f,
            .smoothing = 0.35f};
}
// The snare's idea made shorter and softer: a quarter of the decay (0.035 s) and less than a third
// of the volume.
engine::Instrument Hat() {
    return {
        .noise = true, .volume = 0.05f, .attack = 0.001f, .decay = 0.035f, .sustain = 0.0f, .release = 0.01f};
}
// Sustains at 0.6 of its peak, so long notes carry on under the tune, unlike the drums.
engine::Instrument Bass() {
    return {.wave = Waveform::Triangle,
            .volume = 0.3f,
            .attack = 0.004f,
            .decay = 0.2f,
            .sustain = 0.6f,
            .release = 0.05f};
}
// A square wave is rich in overtones and sounds loud for its level, hence the low volume next to
// the bass.
engine::Instrument Lead() {
    return {.wave = Waveform::Square,
            .volume = 0.055f,
            .attack = 0.004f,
            .decay = 0.12f,
            .sustain = 0.45f,
            .release = 0.08f};
}
// The slow attack takes 0.25 s to reach full level, so this suits long notes; shorter ones stay
// fainter. Decay and sustain keep the Instrument defaults.
engine::Instrument Pad() {
    return {.wave = Waveform::Saw, .volume = 0.04f, .attack = 0.25f, .release = 0.4f};
}
// Rings out over 0.35 s and then falls silent, as its sustain is 0; holding the note longer adds
// nothing.
engine::Instrument Bell() {
    return {.wave = Waveform::Sine,
            .volume = 0.16f,
            .attack = 0.002f,
            .decay = 0.35f,
            .sustain = 0.0f,
            .release = 0.05f};
}

} // namespace instruments

// Each part becomes one voice, and the voices sound together in one loop of `bars` bars, so the
// lines should be written to that length. Rendering at the mixer's own rate saves a conversion on
// playback.
AudioClipPtr RenderMusic(const std::string& name, float bpm, int bars, const std::vector<MusicPart>& parts) {
    engine::MusicTrack track{.name = name, .bpm = bpm, .bars = bars};
    for (const MusicPart& part : parts)
        track.voices.push_back(engine::Sequencer::Voice(part.instrument, part.line, name));
    return engine::Sequencer::RenderLoop(track, engine::Mixer::Rate);
}

} // namespace content
