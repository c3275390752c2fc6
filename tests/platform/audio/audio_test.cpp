// Audio: WAV clips, synthesised clips, the audio source and what the backends are asked to play.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/WavFile.h"
#include "platform/audio/sdl/SdlAudioBackend.h"
#include "platform/core/GameObject.h"
#include "tests/platform/storage/TempFolder.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Keeps what the audio system hands its backend.
struct SpyBackend final : AudioBackend {
    // Not owned: the vector must outlive the backend, which appends to it on each submitted block.
    std::vector<std::int16_t>* samples;
    explicit SpyBackend(std::vector<std::int16_t>* s)
        : samples(s) {}
    std::string_view Name() const override { return "spy"; }
    // Copies the samples out, since a span is only a view, and appends them so that consecutive
    // blocks join into one continuous mix.
    void Submit(std::span<const std::int16_t> block) override {
        samples->insert(samples->end(), block.begin(), block.end());
    }
};

// A clip holding `value` (of full scale) throughout.
AudioClipPtr Level(const char* name, float value, float seconds) {
    // The value is scaled by 32768 and cut to an integer: 0.4 gives 13107. It must stay below 1,
    // as 1.0 would give 32768, one more than a 16-bit sample holds.
    return std::make_shared<AudioClip>(
        name, Mixer::Rate, 1,
        std::vector<std::int16_t>(static_cast<std::size_t>(seconds * Mixer::Rate),
                                  static_cast<std::int16_t>(value * 32768.0f)));
}

// Builds a WAV by encoding a short valid tone and overwriting header fields in place, so each case
// differs from a good file only where it means to. `dataBytes` is the size the header claims and
// `actualData` the bytes that really follow; a file that claims 400 and holds 100 is truncated.
std::vector<std::uint8_t> Wav(std::uint16_t format, std::uint16_t channels, std::uint16_t bits,
                              std::uint32_t dataBytes, std::size_t actualData) {
    auto clip = AudioSynth::Tone("t", {.seconds = 0.01f});
    std::vector<std::uint8_t> bytes = WavFile::Encode(*clip);
    // WAV fields are little-endian, so the low byte goes first: 0x0102 is stored as 02 01.
    auto put16 = [&](std::size_t at, std::uint16_t v) {
        bytes[at] = static_cast<std::uint8_t>(v & 0xff), bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    put16(20, format);
    put16(22, channels);
    // The block align, bytes per frame, has to agree with the fields around it: 3 channels of 16
    // bits give 6.
    put16(32, static_cast<std::uint16_t>(channels * bits / 8));
    put16(34, bits);
    for (int i = 0; i < 4; ++i)
        bytes[40 + i] = static_cast<std::uint8_t>(dataBytes >> (8 * i));
    // The header takes 44 bytes. Resizing cuts the tone's samples or pads them with zeros, and
    // leaves the claimed size alone.
    bytes.resize(44 + actualData);
    return bytes;
}

} // namespace

TEST(WavFile, MonoAndStereoClipsRoundTripThroughTheWriter) {
    // Three frames that include both ends of the 16-bit range, where a scaling or sign mistake in
    // the writer or reader would show.
    std::vector<std::int16_t> stereo = {0, -1, 32767, -32768, 100, 200};
    for (const auto& clip : {AudioSynth::Tone("beep", {.frequency = 880, .seconds = 0.05f}),
                             std::make_shared<const AudioClip>("st", 44100, 2, stereo)}) {
        auto back = WavFile::Decode(WavFile::Encode(*clip), clip->Name());
        ASSERT_TRUE(back.Ok()) << back.Error();
        EXPECT_EQ(back.Value()->Samples(), clip->Samples());
        EXPECT_EQ(back.Value()->Channels(), clip->Channels());
        EXPECT_EQ(back.Value()->SampleRate(), clip->SampleRate());
    }
}

TEST(WavFile, UnknownChunksAreSkippedAndExtensiblePcmIsRead) {
    auto clip = AudioSynth::Tone("t", {.seconds = 0.01f});
    std::vector<std::uint8_t> bytes = WavFile::Encode(*clip);
    const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3,   0,
                                            0,   0,   'a', 'b', 'c', 0}; // odd size, padded
    // Offset 36 is where the plain "fmt " chunk ends (12 + 8 + 16) and "data" began. The decoder
    // must step over 8 header bytes, 3 of content and 1 of padding; without counting the padding
    // it would look for the next chunk one byte early.
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    auto decoded = WavFile::Decode(bytes, "t");
    ASSERT_TRUE(decoded.Ok()) << decoded.Error();
    EXPECT_EQ(decoded.Value()->Samples(), clip->Samples());

    // WAVE_FORMAT_EXTENSIBLE: a 40-byte "fmt " chunk whose sub-format GUID starts with PCM's tag.
    std::vector<std::uint8_t> ext = WavFile::Encode(*clip);
    // These 24 bytes follow the 16 of the plain chunk, which makes the 40 written at offset 16
    // below.
    const std::vector<std::uint8_t> tail = {22, 0, 16,   0, 4,    0, 0, 0,    1, 0,    0,    0,
                                            0,  0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    ext.insert(ext.begin() + 36, tail.begin(), tail.end());
    ext[16] = 40;
    // The outer format tag becomes 0xFFFE, low byte first, which says that the real format is in
    // the sub-format.
    ext[20] = 0xFE, ext[21] = 0xFF;
    auto extensible = WavFile::Decode(ext, "ext");
    ASSERT_TRUE(extensible.Ok()) << extensible.Error();
    EXPECT_EQ(extensible.Value()->Samples(), clip->Samples());
    // The sub-format starts 8 bytes into the tail. The outer tag stays as it was, so this refusal
    // can only come from reading the sub-format itself.
    ext[36 + 8] = 3; // sub-format IEEE float
    EXPECT_NE(WavFile::Decode(ext, "ext").Error().find("not PCM"), std::string::npos);
}

TEST(WavFile, OtherFormatsAndBrokenFilesAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // A valid RIFF/WAVE header with no chunks after it: it passes the first check and fails at the
    // search for the format.
    std::vector<std::uint8_t> noFmt = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    // Each entry breaks one thing, so the reason found is the one meant. The three-channel file
    // has 96 bytes, for instance, because that is 16 whole frames of 6 bytes.
    const std::vector<Case> cases = {
        {"empty", {}, "not a RIFF/WAVE"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE"},
        {"float samples", Wav(3, 1, 32, 100, 100), "not PCM"},
        {"8-bit", Wav(1, 1, 8, 100, 100), "8-bit"},
        {"three channels", Wav(1, 3, 16, 96, 96), "3 channels"},
        {"truncated data", Wav(1, 1, 16, 400, 100), "truncated"},
        {"no fmt chunk", noFmt, "no \"fmt \" chunk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = WavFile::Decode(c.bytes, c.name);
        ASSERT_FALSE(clip.Ok());
        // The message must name the file as well as the reason, so that a log line alone tells
        // which clip was refused.
        EXPECT_NE(clip.Error().find(c.name), std::string::npos) << clip.Error();
        EXPECT_NE(clip.Error().find(c.reason), std::string::npos) << clip.Error();
    }
}

TEST(AudioSynth, TonesHaveTheirPitchLengthAndFadesAndNoiseFollowsItsSeed) {
    auto tone =
        AudioSynth::Tone("a", {.frequency = 441, .seconds = 0.5f, .volume = 0.8f, .sampleRate = 22050});
    EXPECT_EQ(tone->FrameCount(), 11025u);
    int crossings = 0;
    // Counts sign changes between neighbouring samples, with zero taken as positive. 441 Hz for
    // half a second is 220.5 cycles, so about 441 changes; the slack of 3 covers the two ends.
    for (std::size_t i = 1; i < tone->Samples().size(); ++i)
        crossings += (tone->Samples()[i - 1] < 0) != (tone->Samples()[i] < 0);
    EXPECT_NEAR(crossings, 441, 3) << "two zero crossings per cycle";
    EXPECT_EQ(tone->Samples().front(), 0) << "fades in from silence";
    EXPECT_LE(std::abs(tone->Samples().back()), 50) << "fades out to silence";
    const auto peak = *std::max_element(tone->Samples().begin(), tone->Samples().end());
    EXPECT_NEAR(peak / 32767.0, 0.8, 0.01);

    auto noiseA = AudioSynth::Noise("n", {.seconds = 0.1f, .seed = 5});
    auto noiseB = AudioSynth::Noise("n", {.seconds = 0.1f, .seed = 5});
    auto noiseC = AudioSynth::Noise("n", {.seconds = 0.1f, .seed = 6});
    EXPECT_EQ(noiseA->Samples(), noiseB->Samples());
    EXPECT_NE(noiseA->Samples(), noiseC->Samples());
    const AudioClipPtr parts[] = {tone, noiseA};
    // A sequence puts its parts end to end, so their lengths add up. A mix lays them over each
    // other and lasts as long as the longest, here the half-second tone.
    EXPECT_EQ(AudioSynth::Sequence("s", parts)->FrameCount(), tone->FrameCount() + noiseA->FrameCount());
    EXPECT_EQ(AudioSynth::Mix("m", parts)->FrameCount(), tone->FrameCount());
}

class AudioSourceTest : public EngineTest {
protected:
    // Declared before `audio` because the spy writes through a pointer to it: members are
    // destroyed in reverse order, so the audio system and its backend go first.
    std::vector<std::int16_t> submitted;
    AudioSystem audio{runtime, std::make_unique<SpyBackend>(&submitted)};
    AudioSource& source = GameObject::Create("SoundManager").AddComponent<AudioSource>();
    AudioClipPtr coin = Level("coin", 0.4f, 0.1f);
    AudioClipPtr click = Level("click", 0.2f, 0.05f);

    /// The mix's last sample after one more frame, as a share of full scale.
    float Heard() {
        // The frame has to run first: it mixes and submits a block, and `back()` on an empty
        // vector would be undefined.
        Frames(1);
        return static_cast<float>(submitted.back()) / 32767.0f;
    }
    // Expected levels are clip level times volume times this gain, read from the mixer so that the
    // tests hold if its levels are retuned.
    float Effects() { return audio.GetMixer().Levels().effects; }
};

TEST_F(AudioSourceTest, PlayingReplacesWhatTheSourcePlayedAndIsRecordedInOrder) {
    source.SetClip(coin);
    source.Play();
    source.SetClip(click);
    source.Play();
    EXPECT_EQ(audio.GetMixer().ActiveVoices(), 1u) << "one voice per source";
    // With both clips sounding this would be 0.6 times the gain. The click lasts only three
    // frames, so it has to be heard before they are over.
    EXPECT_NEAR(Heard(), 0.2f * Effects(), 1e-3f) << "the click, not the coin";
    ASSERT_EQ(audio.Played().size(), 2u);
    EXPECT_EQ(audio.Played()[0].clip, "coin");
    EXPECT_EQ(audio.Played()[1].clip, "click");
    EXPECT_EQ(audio.Played()[1].source, "SoundManager");
    EXPECT_EQ(audio.PlayedCount(), 2u);

    // A one-shot plays beside it and is recorded too; stopping the source leaves it.
    source.PlayOneShot(coin, 0.5f);
    // The click at 0.2 and the one-shot at 0.4 × 0.5 = 0.2 add up in the mix.
    EXPECT_NEAR(Heard(), (0.2f + 0.4f * 0.5f) * Effects(), 1e-3f);
    source.Stop();
    EXPECT_NEAR(Heard(), 0.4f * 0.5f * Effects(), 1e-3f);
    EXPECT_EQ(audio.Played().back().clip, "coin");
    EXPECT_EQ(audio.PlayedCount(), 3u);
}

TEST_F(AudioSourceTest, APlayLastsTheClipsLengthInRealTimeUnlessStopped) {
    source.SetClip(coin);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Frames(3); // 0.05 s
    EXPECT_TRUE(source.IsPlaying());
    // Seven frames in all are about 0.117 s, past the coin's 0.1 s.
    Frames(4); // past 0.1 s
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.GetMixer().ActiveVoices(), 0u) << "the mixer let it go at its end";
    source.Play();
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.GetMixer().ActiveVoices(), 0u);
}

TEST_F(AudioSourceTest, VolumeAndMuteApplyToTheSoundUnderWay) {
    // Two seconds long, so that the clip is still sounding at each check and a zero can only come
    // from the mute.
    source.SetClip(Level("long", 0.4f, 2.0f));
    // Volume is held to at most 1, so 2.0 reads back as 1.0.
    source.SetVolume(2.0f);
    EXPECT_EQ(source.Volume(), 1.0f);
    source.SetVolume(0.5f);
    source.Play();
    EXPECT_NEAR(Heard(), 0.2f * Effects(), 1e-3f);
    source.SetMute(true);
    EXPECT_EQ(Heard(), 0.0f);
    // A volume set while muted is kept and heard once the mute is lifted: 0.4 × 0.25 = 0.1.
    source.SetVolume(0.25f);
    EXPECT_EQ(Heard(), 0.0f);
    source.SetMute(false);
    EXPECT_NEAR(Heard(), 0.1f * Effects(), 1e-3f);
    source.SetMute(true);
    // A muted play still counts as a play: it is recorded with its `muted` flag set, though
    // nothing is heard.
    source.Play();
    EXPECT_EQ(Heard(), 0.0f);
    EXPECT_TRUE(audio.Played().back().muted);
}

TEST_F(AudioSourceTest, NoClipOrADisabledSourcePlaysNothingAndDisablingStops) {
    source.Play();
    source.Play();
    EXPECT_EQ(log.Count("has no clip", LogLevel::Warning), 1u) << "said once per source";
    // A failed load logs one error and yields no clip, so the play after it leaves no record.
    source.SetClip(AudioClip::LoadWav("/nonexistent/coin.wav"));
    EXPECT_EQ(log.Count("coin.wav", LogLevel::Error), 1u);
    source.Play();
    EXPECT_TRUE(audio.Played().empty());

    source.SetClip(coin);
    source.Play();
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.GetMixer().ActiveVoices(), 0u);
    source.Play();
    source.PlayOneShot(coin);
    // One warning for each refused call, unlike the missing clip, which is reported once per
    // source. The single recorded play is the one made before disabling.
    EXPECT_EQ(log.Count("is disabled", LogLevel::Warning), 2u);
    EXPECT_EQ(audio.Played().size(), 1u);
}

TEST_F(AudioSourceTest, ClipsLoadFromWavFiles) {
    enginetest::TempFolder folder;
    ASSERT_TRUE(WavFile::WriteFile(*coin, folder / "coin.wav").Ok());
    // Only the first four bytes of a header, so decoding has to fail on length without reading
    // past the end.
    enginetest::WriteBytes(folder / "broken.wav", {'R', 'I', 'F', 'F'});
    auto loaded = AudioClip::LoadWav(folder / "coin.wav");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Name(), "coin");
    EXPECT_EQ(loaded->Samples(), coin->Samples());
    EXPECT_FALSE(AudioClip::LoadWav(folder / "broken.wav"));
    EXPECT_EQ(log.Count("broken", LogLevel::Error), 1u);
}

// Each frame mixes its real time, the same whatever the backend, and the recording is that mix.
TEST_F(AudioSourceTest, EachFrameMixesItsTimeAndTheRecordingIsWhatTheBackendGot) {
    // Started before the first frame, so that the recording and the spy's samples cover the same
    // stretch and can be compared whole.
    audio.StartRecording();
    source.SetClip(coin);
    source.Play();
    Frames(60);
    // The slack is one sample over all 60 frames, so rounding may not add up from frame to frame.
    EXPECT_NEAR(static_cast<double>(submitted.size()), Mixer::Rate, 1.0)
        << "a second of frames, a second of mix";
    EXPECT_EQ(audio.Recording(), submitted);

    // Away from the game, nothing is mixed: the sound holds with it.
    runtime.App().focused = false;
    // Half a second of frames: if they were mixed, the total would grow by half of `Mixer::Rate`.
    Frames(30);
    EXPECT_NEAR(static_cast<double>(submitted.size()), Mixer::Rate, 1.0);
    runtime.App().focused = true;

    enginetest::TempFolder folder;
    ASSERT_TRUE(audio.WriteRecording(folder / "mix.wav").Ok());
    auto back = WavFile::ReadFile(folder / "mix.wav");
    ASSERT_TRUE(back.Ok()) << back.Error();
    EXPECT_EQ(back.Value()->Samples(), audio.Recording());
    EXPECT_EQ(back.Value()->SampleRate(), Mixer::Rate);
    // A folder that is not there: an error, and no file claimed.
    const auto missing = audio.WriteRecording(folder / "no" / "mix.wav");
    EXPECT_FALSE(missing.Ok());
    EXPECT_FALSE(std::filesystem::exists(folder / "no" / "mix.wav"));
}

TEST_F(AudioSourceTest, WithTheSoundOffNothingPlaysOrIsRecordedAndMusicOffSilencesTheMusicAlone) {
    const auto track = Level("track", 0.5f, 1.0f);
    audio.PlayMusic(track);
    audio.PlayMusic(track); // the same track goes on
    EXPECT_EQ(audio.MusicStarted(), std::vector<std::string>{"track"});
    // The first switch is the sound as a whole, the second the music. With the first off, the
    // track already playing falls silent too.
    audio.SetSwitches(false, true);
    source.SetClip(coin);
    source.Play();
    EXPECT_TRUE(audio.Played().empty());
    EXPECT_EQ(Heard(), 0.0f);
    // The request is not lost: "other" is remembered and starts once both switches are on, as the
    // last part of this test checks.
    audio.PlayMusic(Level("other", 0.5f, 1.0f));
    EXPECT_EQ(audio.MusicStarted().size(), 1u) << "no music starts with the sound off";

    audio.SetSwitches(true, false);
    source.Play();
    EXPECT_NEAR(Heard(), 0.4f * Effects(), 1e-3f) << "the effects alone";
    EXPECT_EQ(audio.MusicStarted().size(), 1u);

    audio.SetSwitches(true, true);
    EXPECT_EQ(audio.MusicStarted(), (std::vector<std::string>{"track", "other"})) << "the music comes back";
    // Ten frames, about 0.17 s, let the 0.1 s coin run out, so that the level heard next is the
    // music's alone.
    Frames(10);
    EXPECT_NEAR(Heard(), 0.5f * audio.GetMixer().Levels().music, 1e-3f);
}

TEST(AudioBackends, HeadlessIsSilentAndAMissingDeviceFallsBackToSilence) {
    engine::LogCapture log;
    EXPECT_EQ(AudioSystem::OpenBackend(true)->Name(), "null");
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied before `setenv`, which may invalidate the pointer that `getenv` returned.
    const std::string driver = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(AudioSystem::OpenBackend(false)->Name(), "null");
    // One warning for two opens: asking for headless is not a failure and logs none.
    EXPECT_EQ(log.Count("playing without sound", LogLevel::Warning), 1u);
    saved ? setenv("SDL_AUDIODRIVER", driver.c_str(), 1) : unsetenv("SDL_AUDIODRIVER");
}

// SDL's dummy driver: a real device and thread that output nothing.
TEST(AudioBackends, TheSdlDevicePlaysTheMixInOrderThenSilenceUntilMoreIsThere) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    const std::string driver = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto opened = SdlAudioBackend::Open();
    // Restored right after opening and before the assertion, which returns from the test on
    // failure and would leave the variable changed for later tests.
    saved ? setenv("SDL_AUDIODRIVER", driver.c_str(), 1) : unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(opened.Ok()) << opened.Error();
    SdlAudioBackend& sdl = *opened.Value();
    const std::vector<std::int16_t> block(Mixer::Rate / 10, 1000);
    sdl.Submit(block);
    const auto start = std::chrono::steady_clock::now();
    // The device drains the queue on its own thread, so the test has to wait. The five-second
    // limit turns a device that never plays into a failed check instead of a hang.
    while (sdl.Queued() > 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(sdl.Queued(), 0u) << "a tenth of a second plays out";
    // Silence played once the queue is empty is not counted, so the total stays at exactly the
    // block's size.
    EXPECT_EQ(sdl.PlayedSamples(), block.size());

    // Far more than the device keeps ahead: the oldest gives way.
    const std::vector<std::int16_t> flood(Mixer::Rate * 2, 1);
    sdl.Submit(flood);
    // Of the two seconds submitted, at most half a second may be waiting. It is an upper bound
    // because the device goes on taking samples meanwhile.
    EXPECT_LE(sdl.Queued(), static_cast<std::size_t>(Mixer::Rate / 2));
}
