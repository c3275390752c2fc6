// Audio: WAV clips, synthesised clips, the audio source and what the backends are asked to play.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/WavFile.h"
#include "platform/audio/sdl/SdlAudioBackend.h"
#include "platform/core/GameObject.h"
#include "tests/platform/storage/TempFolder.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Records what the audio system asks of its backend.
struct SpyBackend final : AudioBackend {
    // Not owned: the list belongs to the test and has to outlive this backend.
    std::vector<std::string>* calls;
    explicit SpyBackend(std::vector<std::string>* c)
        : calls(c) {}
    std::string_view Name() const override { return "spy"; }
    // Writes one line per call, such as "play coin v1 g0.50". Keeping four characters of
    // to_string's "0.500000" leaves two decimals, cut rather than rounded.
    void Play(std::uint32_t voice, AudioClipPtr clip, float gain) override {
        calls->push_back("play " + clip->Name() + " v" + std::to_string(voice) + " g" +
                         std::to_string(gain).substr(0, 4));
    }
    // The voice number is part of the line, so a test also sees which voice was stopped.
    void Stop(std::uint32_t voice) override { calls->push_back("stop v" + std::to_string(voice)); }
    void SetGain(std::uint32_t voice, float gain) override {
        calls->push_back("gain v" + std::to_string(voice) + " g" + std::to_string(gain).substr(0, 4));
    }
};

// Builds a WAV file that differs from a good one only in the chosen fields. It encodes a short
// tone and then overwrites parts of its 44-byte header. dataBytes is the size the header claims
// and actualData the number of bytes that follow it, so the two can disagree.
std::vector<std::uint8_t> Wav(std::uint16_t format, std::uint16_t channels, std::uint16_t bits,
                              std::uint32_t dataBytes, std::size_t actualData) {
    auto clip = AudioSynth::Tone("t", {.seconds = 0.01f});
    std::vector<std::uint8_t> bytes = WavFile::Encode(*clip);
    auto put16 = [&](std::size_t at, std::uint16_t v) {
        // WAV numbers are stored low byte first.
        bytes[at] = static_cast<std::uint8_t>(v & 0xff), bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    put16(20, format);
    put16(22, channels);
    // The block size is the bytes of one frame: 2 for 16-bit mono, 6 for three 16-bit channels.
    put16(32, static_cast<std::uint16_t>(channels * bits / 8));
    put16(34, bits);
    // The data size at byte 40 takes four bytes, lowest first: 400 is stored as 0x90, 0x01, 0, 0.
    for (int i = 0; i < 4; ++i)
        bytes[40 + i] = static_cast<std::uint8_t>(dataBytes >> (8 * i));
    // Cuts the tone's samples, or adds zeros, until exactly actualData bytes follow the header.
    bytes.resize(44 + actualData);
    return bytes;
}

} // namespace

TEST(WavFile, MonoAndStereoClipsRoundTripThroughTheWriter) {
    // Three stereo frames. Both ends of the 16-bit range are among them, so a sign or scaling
    // error in either direction shows.
    std::vector<std::int16_t> stereo = {0, -1, 32767, -32768, 100, 200};
    for (const auto& clip : {AudioSynth::Tone("beep", {.frequency = 880, .seconds = 0.05f}),
                             std::make_shared<const AudioClip>("st", 44100, 2, stereo)}) {
        // The name is passed in beside the bytes; samples, channels and rate must come back from
        // the bytes alone.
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
    // The chunk claims 3 bytes, but chunks start on even offsets, so a fourth byte follows as
    // padding. A reader that skips only 3 would look for the next chunk one byte too early.
    const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3,   0,
                                            0,   0,   'a', 'b', 'c', 0}; // odd size, padded
    // Byte 36 is where the "fmt " chunk ends: 12 bytes of RIFF header, 8 of chunk header and 16 of
    // format. The new chunk therefore stands between the format and the data. The RIFF size at
    // byte 4 keeps its old value, and the clip must decode all the same.
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    auto decoded = WavFile::Decode(bytes, "t");
    ASSERT_TRUE(decoded.Ok()) << decoded.Error();
    EXPECT_EQ(decoded.Value()->Samples(), clip->Samples());

    // WAVE_FORMAT_EXTENSIBLE: a 40-byte "fmt " chunk whose sub-format GUID starts with PCM's tag.
    std::vector<std::uint8_t> ext = WavFile::Encode(*clip);
    // These 24 bytes bring the 16-byte format to 40: a 2-byte length of 22, 2 bytes for the valid
    // bits, 4 for the channel mask and the 16-byte GUID.
    const std::vector<std::uint8_t> tail = {22, 0, 16,   0, 4,    0, 0, 0,    1, 0,    0,    0,
                                            0,  0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    ext.insert(ext.begin() + 36, tail.begin(), tail.end());
    // The chunk's length field has to cover the added bytes, or the reader would take them for the
    // next chunk.
    ext[16] = 40;
    // The extensible tag is 0xFFFE, stored low byte first.
    ext[20] = 0xFE, ext[21] = 0xFF;
    auto extensible = WavFile::Decode(ext, "ext");
    ASSERT_TRUE(extensible.Ok()) << extensible.Error();
    EXPECT_EQ(extensible.Value()->Samples(), clip->Samples());
    // The added part starts at byte 36, and the GUID follows its first 8 bytes. The outer tag
    // stays as it was, so only a reader that looks at the GUID can refuse this file.
    ext[36 + 8] = 3; // sub-format IEEE float
    EXPECT_NE(WavFile::Decode(ext, "ext").Error().find("not PCM"), std::string::npos);
}

TEST(WavFile, OtherFormatsAndBrokenFilesAreRefusedWithTheReason) {
    struct Case {
        // Also passed to Decode as the clip's name, which the error has to contain together with
        // the reason.
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // Only the 12-byte RIFF header: its size of 4 covers the word WAVE and no chunk follows.
    std::vector<std::uint8_t> noFmt = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    // Each row from Wav breaks one rule and keeps the rest in order, so the reason cannot come
    // from something else. The text is 12 characters, as long as a RIFF header, so it must be
    // refused for its content and not its length. The truncated file claims 400 bytes of data and
    // holds 100.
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
        // Adds the row's name to any failure below, since all rows share the same checks.
        SCOPED_TRACE(c.name);
        auto clip = WavFile::Decode(c.bytes, c.name);
        ASSERT_FALSE(clip.Ok());
        EXPECT_NE(clip.Error().find(c.name), std::string::npos) << clip.Error();
        EXPECT_NE(clip.Error().find(c.reason), std::string::npos) << clip.Error();
    }
}

TEST(AudioSynth, TonesHaveTheirPitchLengthAndFadesAndNoiseFollowsItsSeed) {
    auto tone =
        AudioSynth::Tone("a", {.frequency = 441, .seconds = 0.5f, .volume = 0.8f, .sampleRate = 22050});
    // Half a second at 22050 samples a second is 11025 frames.
    EXPECT_EQ(tone->FrameCount(), 11025u);
    int crossings = 0;
    // Starts at 1 because each sample is compared with the one before it. Zero counts as not
    // negative, so a wave that touches zero and goes back up adds no crossing.
    for (std::size_t i = 1; i < tone->Samples().size(); ++i)
        crossings += (tone->Samples()[i - 1] < 0) != (tone->Samples()[i] < 0);
    // 441 cycles a second for half a second make 220.5 cycles, so about 441 crossings. Three
    // either way are allowed for the ends.
    EXPECT_NEAR(crossings, 441, 3) << "two zero crossings per cycle";
    EXPECT_EQ(tone->Samples().front(), 0) << "fades in from silence";
    EXPECT_LE(std::abs(tone->Samples().back()), 50) << "fades out to silence";
    const auto peak = *std::max_element(tone->Samples().begin(), tone->Samples().end());
    // A volume of 0.8 should peak near 26214 of 32767.
    EXPECT_NEAR(peak / 32767.0, 0.8, 0.01);

    // The first two share a seed and must match sample for sample; the third differs in nothing
    // but its seed.
    auto noiseA = AudioSynth::Noise("n", {.seconds = 0.1f, .seed = 5});
    auto noiseB = AudioSynth::Noise("n", {.seconds = 0.1f, .seed = 5});
    auto noiseC = AudioSynth::Noise("n", {.seconds = 0.1f, .seed = 6});
    EXPECT_EQ(noiseA->Samples(), noiseB->Samples());
    EXPECT_NE(noiseA->Samples(), noiseC->Samples());
    const AudioClipPtr parts[] = {tone, noiseA};
    // Sequence puts its parts end to end, so their lengths add up.
    EXPECT_EQ(AudioSynth::Sequence("s", parts)->FrameCount(), tone->FrameCount() + noiseA->FrameCount());
    // Mix starts its parts together, so the result is as long as the longest, here the half-second
    // tone.
    EXPECT_EQ(AudioSynth::Mix("m", parts)->FrameCount(), tone->FrameCount());
}

class AudioSourceTest : public EngineTest {
protected:
    // Declared before the audio system, whose spy writes into it: members are destroyed in reverse
    // order, so the list goes after the backend.
    std::vector<std::string> calls;
    AudioSystem audio{runtime, std::make_unique<SpyBackend>(&calls)};
    // A reference only, since the component belongs to its GameObject. It follows the audio system
    // so that the system exists before the source does.
    AudioSource& source = GameObject::Create("SoundManager").AddComponent<AudioSource>();
    AudioClipPtr coin = AudioSynth::Tone("coin", {.seconds = 0.1f});
    AudioClipPtr click = AudioSynth::Tone("click", {.seconds = 0.05f});
};

TEST_F(AudioSourceTest, PlayingReplacesWhatTheSourcePlayedAndIsRecordedInOrder) {
    source.SetClip(coin);
    source.Play();
    source.SetClip(click);
    source.Play();
    // The second play uses voice v1 again with no stop in between, so replacing the sound is left
    // to the backend's Play.
    EXPECT_EQ(calls, (std::vector<std::string>{"play coin v1 g1.00", "play click v1 g1.00"}))
        << "one voice per source";
    ASSERT_EQ(audio.Played().size(), 2u);
    EXPECT_EQ(audio.Played()[0].clip, "coin");
    EXPECT_EQ(audio.Played()[1].clip, "click");
    EXPECT_EQ(audio.Played()[1].source, "SoundManager");
    EXPECT_EQ(audio.PlayedCount(), 2u);
}

TEST_F(AudioSourceTest, APlayLastsTheClipsLengthInRealTimeUnlessStopped) {
    source.SetClip(coin);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Frames(3); // 0.05 s
    EXPECT_TRUE(source.IsPlaying());
    // Seven frames in all, at a sixtieth of a second each, come to about 0.117 s. The spy never
    // reports that a sound has ended, so the clip's length has to decide it.
    Frames(4); // past 0.1 s
    EXPECT_FALSE(source.IsPlaying());
    // The first play ran out by itself. This one is cut short, and that has to reach the backend
    // as a stop.
    source.Play();
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(calls.back(), "stop v1");
}

TEST_F(AudioSourceTest, VolumeAndMuteApplyToTheSoundUnderWay) {
    source.SetClip(coin);
    // Volume is held to at most 1, so 2 reads back as 1. Nothing is playing yet, so the backend
    // hears of neither this change nor the next.
    source.SetVolume(2.0f);
    EXPECT_EQ(source.Volume(), 1.0f);
    source.SetVolume(0.5f);
    source.Play();
    source.SetMute(true);
    // While muted, a volume change still sends a gain of 0 but is remembered, so unmuting brings
    // the sound back at 0.25 and not 0.5.
    source.SetVolume(0.25f);
    source.SetMute(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"play coin v1 g0.50", "gain v1 g0.00", "gain v1 g0.00",
                                               "gain v1 g0.25"}));
    source.SetMute(true);
    // A muted source still plays, at gain 0, and the record marks the sound as muted instead of
    // leaving it out.
    source.Play();
    EXPECT_EQ(calls.back(), "play coin v1 g0.00");
    EXPECT_TRUE(audio.Played().back().muted);
}

TEST_F(AudioSourceTest, NoClipOrADisabledSourcePlaysNothingAndDisablingStops) {
    source.Play();
    source.Play();
    EXPECT_EQ(log.Count("has no clip", LogLevel::Warning), 1u) << "said once per source";
    // A file that cannot be loaded logs an error and gives no clip, which leaves the source as
    // silent as before.
    source.SetClip(AudioClip::LoadWav("/nonexistent/coin.wav"));
    EXPECT_EQ(log.Count("coin.wav", LogLevel::Error), 1u);
    source.Play();
    EXPECT_TRUE(audio.Played().empty());

    source.SetClip(coin);
    source.Play();
    // Disabling stops the sound under way, and the Play after it is refused with a warning, so the
    // record stays at one sound.
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(calls.back(), "stop v1");
    source.Play();
    EXPECT_EQ(log.Count("is disabled", LogLevel::Warning), 1u);
    EXPECT_EQ(audio.Played().size(), 1u);
}

TEST_F(AudioSourceTest, ClipsLoadFromWavFiles) {
    enginetest::TempFolder folder;
    ASSERT_TRUE(WavFile::WriteFile(*coin, folder / "coin.wav").Ok());
    // Four bytes hold the RIFF mark but not the rest of its header.
    enginetest::WriteBytes(folder / "broken.wav", {'R', 'I', 'F', 'F'});
    auto loaded = AudioClip::LoadWav(folder / "coin.wav");
    ASSERT_TRUE(loaded);
    // The clip takes its name from the file, without the extension.
    EXPECT_EQ(loaded->Name(), "coin");
    EXPECT_EQ(loaded->Samples(), coin->Samples());
    EXPECT_FALSE(AudioClip::LoadWav(folder / "broken.wav"));
    EXPECT_EQ(log.Count("broken", LogLevel::Error), 1u);
}

TEST(AudioBackends, HeadlessIsSilentAndAMissingDeviceFallsBackToSilence) {
    // This test has no EngineTest fixture, so it catches the log itself in order to count the
    // warning.
    engine::LogCapture log;
    EXPECT_EQ(AudioSystem::OpenBackend(true)->Name(), "null");
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv, which may invalidate the pointer from getenv. The pointer itself is
    // tested later only for null, to choose between setting and unsetting.
    const std::string driver = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // A device that cannot be opened gives the silent backend and a warning, not an error, so
    // callers still get a backend.
    EXPECT_EQ(AudioSystem::OpenBackend(false)->Name(), "null");
    EXPECT_EQ(log.Count("playing without sound", LogLevel::Warning), 1u);
    saved ? setenv("SDL_AUDIODRIVER", driver.c_str(), 1) : unsetenv("SDL_AUDIODRIVER");
}

// SDL's dummy driver: a real device and mixing thread that output nothing.
TEST(AudioBackends, TheSdlDeviceMixesAVoiceToItsEnd) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    const std::string driver = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto opened = SdlAudioBackend::Open();
    // Put back before the ASSERT, which would otherwise leave the test with the dummy driver still
    // set for those that follow.
    saved ? setenv("SDL_AUDIODRIVER", driver.c_str(), 1) : unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(opened.Ok()) << opened.Error();
    SdlAudioBackend& sdl = *opened.Value();
    EXPECT_GT(sdl.DeviceRate(), 0);
    // The clip has its own rate of 11025, which need not be the device's.
    sdl.Play(3, AudioSynth::Tone("t", {.seconds = 0.05f, .sampleRate = 11025}), 0.7f);
    EXPECT_TRUE(sdl.IsVoicePlaying(3));
    EXPECT_FALSE(sdl.IsVoicePlaying(2));
    const auto start = std::chrono::steady_clock::now();
    // The mixing thread ends the voice in its own time, so the test polls every 5 ms. After five
    // seconds it gives up, so a voice that never ends fails the check below instead of hanging the
    // run.
    while (sdl.IsVoicePlaying(3) && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(sdl.IsVoicePlaying(3)) << "a 50 ms clip ends";
    // A twentieth of the rate is the number of frames in 50 ms: 2400 at a device rate of 48000.
    EXPECT_GE(sdl.MixedFrames(), static_cast<std::uint64_t>(sdl.DeviceRate()) / 20);
    // Two seconds is far longer than the test needs to reach the next line, so it is Stop that
    // silences the voice and not the clip's end.
    sdl.Play(3, AudioSynth::Tone("long", {.seconds = 2.0f}), 1.0f);
    sdl.Stop(3);
    EXPECT_FALSE(sdl.IsVoicePlaying(3));
}
