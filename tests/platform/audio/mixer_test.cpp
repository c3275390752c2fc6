// The mixer and the sequencer: which voice gives way when all are busy, the music lowered under
// a sting and faded on pause (holding its place), the limiter, and a sequenced loop that plays
// round without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/Sequencer.h"

using namespace engine;

namespace {

// A clip holding `value` (of full scale) throughout: what it adds to the mix is its gain.
AudioClipPtr Level(float value, int frames = Mixer::Rate, const char* name = "level") {
    return std::make_shared<AudioClip>(
        name, Mixer::Rate, 1,
        std::vector<std::int16_t>(static_cast<std::size_t>(frames),
                                  static_cast<std::int16_t>(value * 32768.0f)));
}

// Sample i holds i (a position in the clip can be read off the mix).
AudioClipPtr Ramp(int frames) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
    return std::make_shared<AudioClip>("ramp", Mixer::Rate, 1, std::move(samples));
}

std::vector<std::int16_t> Render(Mixer& mixer, float seconds) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(seconds * Mixer::Rate));
    mixer.Render(out);
    return out;
}

float Last(Mixer& mixer, float seconds) {
    return static_cast<float>(Render(mixer, seconds).back()) / 32767.0f;
}

} // namespace

TEST(Mixer, ABusyMixerTakesTheQuietestEffectThenTheOldestAndKeepsTheMusic) {
    struct Case {
        const char* what;
        int quiet;        // the voice played quieter than the rest, or -1
        bool musicFirst;  // voice 0 is the music
        int expectedGone; // the voice a further play takes
    };
    for (const Case c : {Case{"all alike: the oldest", -1, false, 0}, Case{"the quiet one", 7, false, 7},
                         Case{"the music stays", -1, true, 1}}) {
        Mixer mixer;
        std::vector<VoiceId> voices;
        for (std::size_t i = 0; i < Mixer::VoiceLimit; ++i) {
            // A clip of its own for each, so no clip's own voice limit applies.
            const auto clip = Level(0.01f, Mixer::Rate, "v");
            const bool music = c.musicFirst && i == 0;
            voices.push_back(mixer.Play(clip, music ? AudioBus::Music : AudioBus::Effects,
                                        static_cast<int>(i) == c.quiet ? 0.2f : 0.8f, 1, music));
            (void)Render(mixer, 0.001f); // each a little older than the next
        }
        EXPECT_EQ(mixer.ActiveVoices(), Mixer::VoiceLimit) << c.what;
        const VoiceId extra = mixer.Play(Level(0.01f), AudioBus::Effects, 0.8f);
        EXPECT_TRUE(mixer.IsPlaying(extra)) << c.what;
        for (std::size_t i = 0; i < voices.size(); ++i)
            EXPECT_EQ(mixer.IsPlaying(voices[i]), static_cast<int>(i) != c.expectedGone)
                << c.what << " voice " << i;
        EXPECT_EQ(mixer.VoicesTaken(), 1u);
    }
}

TEST(Mixer, OneClipPlaysOnAFewVoicesAtMostRestartingItsOldest) {
    Mixer mixer;
    const auto pickup = Level(0.3f);
    std::vector<VoiceId> voices;
    for (std::size_t i = 0; i <= Mixer::ClipVoiceLimit; ++i)
        voices.push_back(mixer.Play(pickup, AudioBus::Effects, 1));
    EXPECT_FALSE(mixer.IsPlaying(voices.front())) << "the oldest gave way";
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::ClipVoiceLimit);
    // The burst adds no more than the limit's worth of the clip.
    const float level = Last(mixer, 0.01f);
    EXPECT_NEAR(level, 0.3f * mixer.Levels().effects * Mixer::ClipVoiceLimit, 0.01f);
}

TEST(Mixer, TheMusicIsLoweredUnderAStingAndComesBackAfterIt) {
    Mixer mixer;
    const MixerLevels& levels = mixer.Levels();
    mixer.Play(Level(0.5f), AudioBus::Music, 1, 1, true);
    const float full = 0.5f * levels.music;
    EXPECT_NEAR(Last(mixer, 0.1f), full, 1e-3f);

    mixer.Duck(1.0f);
    EXPECT_LT(Last(mixer, levels.duckDown / 2), full) << "going down";
    EXPECT_NEAR(Last(mixer, levels.duckDown), full * levels.duck, 1e-3f) << "down within its time";
    EXPECT_NEAR(Last(mixer, 0.8f), full * levels.duck, 1e-3f) << "held while the sting lasts";
    mixer.Duck(0.05f); // a shorter sting meanwhile does not cut the hold short
    EXPECT_NEAR(Last(mixer, 0.1f), full * levels.duck, 1e-3f);
    const float rising = Last(mixer, levels.duckUp / 2);
    EXPECT_GT(rising, full * levels.duck + 1e-3f);
    EXPECT_LT(rising, full - 1e-3f);
    EXPECT_NEAR(Last(mixer, levels.duckUp), full, 1e-3f) << "back within its time";

    // Effects are not ducked.
    Mixer effects;
    effects.Play(Level(0.5f), AudioBus::Effects, 1);
    effects.Duck(1.0f);
    EXPECT_NEAR(Last(effects, 0.5f), 0.5f * levels.effects, 1e-3f);
}

TEST(Mixer, PausedTheMusicFadesOutHoldsItsPlaceAndFadesBackIn) {
    Mixer mixer;
    const float fade = mixer.Levels().pauseFade;
    const float music = mixer.Levels().music;
    mixer.Play(Ramp(30000), AudioBus::Music, 1, 1, true);
    (void)Render(mixer, 0.25f);
    mixer.SetMusicPaused(true);
    const auto fading = Render(mixer, fade);
    EXPECT_GT(std::abs(fading[fading.size() / 4]), 0) << "a fade, not a cut";
    EXPECT_EQ(fading.back(), 0);
    const auto held = Render(mixer, 1.0f);
    EXPECT_TRUE(std::all_of(held.begin(), held.end(), [](std::int16_t s) { return s == 0; }));

    mixer.SetMusicPaused(false);
    const auto back = Render(mixer, fade);
    EXPECT_LT(std::abs(back[back.size() / 4]), std::abs(back.back())) << "fading in";
    // Where the ramp is now tells how far the music went: the second of silence is not in it.
    const std::vector<std::int16_t> after = Render(mixer, 0.01f);
    const double position = after.back() / 32767.0 / music * 32768.0;
    const double played = (0.25 + 2 * fade + 0.01) * Mixer::Rate;
    EXPECT_NEAR(position, played, Mixer::Rate * 0.02);
}

TEST(Mixer, TheLimiterKeepsAPileOfLoudSoundsOffFullScaleAndLeavesQuietOnesAlone) {
    Mixer mixer;
    for (std::size_t i = 0; i < Mixer::VoiceLimit; ++i)
        mixer.Play(Level(0.9f, Mixer::Rate, "loud"), AudioBus::Effects, 1); // one clip: a few voices
    for (std::size_t i = 0; i < Mixer::VoiceLimit; ++i)
        mixer.Play(Level(-0.9f), AudioBus::Effects, 1);
    const auto out = Render(mixer, 0.1f);
    for (std::int16_t s : out)
        ASSERT_LT(std::abs(static_cast<int>(s)), 32767);

    Mixer quiet;
    quiet.Play(Level(0.5f), AudioBus::Effects, 1);
    EXPECT_EQ(Render(quiet, 0.01f).back(), std::lround(0.5f * quiet.Levels().effects * 32767.0f));
}

TEST(Sequencer, LinesOfStepsBecomeNotesAndBadTokensAreRestsThatAreNamed) {
    std::vector<std::string> errors;
    const auto notes = Sequencer::ParseLine("C4 - . E4 | x . Q9 - F#3 Bb2", &errors);
    ASSERT_EQ(notes.size(), 5u);
    EXPECT_EQ(notes[0].step, 0);
    EXPECT_EQ(notes[0].steps, 2);
    EXPECT_NEAR(notes[0].hz, 261.63f, 0.01f);
    EXPECT_EQ(notes[1].step, 3);
    EXPECT_NEAR(notes[1].hz, 329.63f, 0.01f);
    EXPECT_EQ(notes[2].step, 4);
    EXPECT_EQ(notes[2].hz, 0.0f) << "a hit";
    EXPECT_EQ(notes[3].step, 8) << "the bad token and its '-' are rests";
    EXPECT_NEAR(notes[3].hz, 185.0f, 0.01f);
    EXPECT_NEAR(notes[4].hz, 116.54f, 0.01f);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Q9"), std::string::npos);
    EXPECT_EQ(Sequencer::NoteHz("A4"), 440.0f);
    for (const char* bad : {"", "H4", "A", "A#", "A44", "a4"})
        EXPECT_EQ(Sequencer::NoteHz(bad), 0.0f) << bad;
}

TEST(Sequencer, ALoopIsExactlyItsBarsLongAndPlaysRoundWithoutASeam) {
    MusicTrack track{.name = "t", .bpm = 124, .bars = 2};
    const Instrument ring{.wave = Waveform::Triangle, .volume = 0.5f, .release = 0.3f};
    track.voices = {
        Sequencer::Voice(ring, "C4 . . . . . . . . . . . . . . . | . . . . . . . . . . . . . . . A4"),
        Sequencer::Voice({.noise = true, .volume = 0.2f, .release = 0.05f},
                         "x . x . x . x . x . x . x . x . | x . x . x . x . x . x . x . x x")};
    const AudioClipPtr loop = Sequencer::RenderLoop(track, Mixer::Rate);
    const std::size_t length = Sequencer::StepStart(track, track.Steps(), Mixer::Rate);
    ASSERT_EQ(loop->FrameCount(), length);
    EXPECT_NEAR(static_cast<double>(length), 2 * 4 * 60.0 / 124 * Mixer::Rate, 1.0);
    EXPECT_EQ(loop->Samples(), Sequencer::RenderLoop(track, Mixer::Rate)->Samples()) << "deterministic";

    // The last note rings past the end: its tail is at the start, on top of the first note.
    MusicTrack lastOnly = track;
    lastOnly.voices.resize(1);
    lastOnly.voices[0].notes.erase(lastOnly.voices[0].notes.begin());
    const AudioClipPtr tail = Sequencer::RenderLoop(lastOnly, Mixer::Rate);
    const auto& t = tail->Samples();
    EXPECT_TRUE(std::any_of(t.begin(), t.begin() + Mixer::Rate / 10, [](std::int16_t s) { return s != 0; }));

    // Played as a loop, each round is the same as the one before, and nothing jumps at the seam
    // more than the music does anywhere else.
    Mixer mixer;
    mixer.Play(loop, AudioBus::Music, 1, 1, true);
    std::vector<std::int16_t> out(length * 3);
    mixer.Render(out);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length),
                           out.begin() + static_cast<std::ptrdiff_t>(length)));
    int largestStep = 0;
    for (std::size_t i = 1; i < length; ++i)
        largestStep = std::max(largestStep, std::abs(out[i] - out[i - 1]));
    EXPECT_LE(std::abs(out[length] - out[length - 1]), largestStep);
    EXPECT_LE(std::abs(out[2 * length] - out[2 * length - 1]), largestStep);
}
