// Each scene heard through the executable: an autoplay session of 3,000 frames starts its
// music and plays the scene's own effects; its mix, written with --audio-out, is not silent
// from the start screen on, never sits at full scale, and is the same file for the same seed
// with or without --mute; with the sound switched off (stored), nothing is listed and the file
// is silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/Report.h"
#include "app/SceneBots.h"
#include "game/common/Names.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Runtime.h"
#include "platform/storage/DataFiles.h"
#include "platform/storage/JsonUtility.h"
#include "platform/storage/SettingsStore.h"
#include "tests/app/AppProcess.h"
#include "tests/app/FolderTest.h"

using apptest::RunStackrun;

namespace {

// A file that cannot be opened reads as empty text, which is then handed to the JSON reader like
// any other.
stackrun::Report ReadReport(const std::string& path) {
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    return engine::JsonUtility::FromJson<stackrun::Report>(text);
}

// Reads the file raw, so comparing two results covers the header as well as the samples. A missing
// file gives an empty vector; Play notices that case when it reads the same path as a WAV file.
std::vector<std::uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// One row of expectations per scene: a lower bound on how many different effects are heard, and
// one effect that must be among them.
struct Scene {
    const char* name;
    std::size_t effects; // distinct effect names at least
    const char* mustHear;
};
// The Runner, for example, must play at least six different effects, "start" being one of them.
constexpr Scene kScenes[] = {{"Runner", 6, "start"}, {"Hole", 4, "swallow"}, {"Course", 6, "jump"}};

class SoundE2E : public apptest::FolderTest {
protected:
    // Holds the audio twice: decoded in mix for checks on samples, and as raw bytes in file for
    // comparing whole files. mix stays null when the file cannot be read, so the tests assert it
    // before using it.
    struct Session {
        stackrun::Report report;
        engine::AudioClipPtr mix;
        std::vector<std::uint8_t> file;
    };
    // Seed and frame count are fixed, so two calls differ just in their names and the extra
    // arguments. The name goes into the data folder, the report and the audio file, which keeps
    // plays with different names from sharing progress or overwriting each other.
    Session Play(const std::string& scene, const std::string& name, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless",
                                         "--scene",
                                         scene,
                                         "--autoplay",
                                         "--frames",
                                         "3000",
                                         "--seed",
                                         "3",
                                         "--no-pictures",
                                         "--data-dir",
                                         dir + "/data-" + name,
                                         "--report",
                                         dir + "/" + name + ".json",
                                         "--audio-out",
                                         dir + "/" + name + ".wav"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto run = RunStackrun(args);
        // Non-fatal checks, because gtest's ASSERT macros can be used only in functions returning
        // void.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("audio: " + dir + "/" + name + ".wav"), std::string::npos) << run.out;
        Session s{ReadReport(dir + "/" + name + ".json"), nullptr, Bytes(dir + "/" + name + ".wav")};
        auto mix = engine::WavFile::ReadFile(dir + "/" + name + ".wav");
        EXPECT_TRUE(mix.Ok()) << mix.Error();
        if (mix) s.mix = mix.Value();
        return s;
    }
    // The stored switch, as the pause menu leaves it, in the scene's progress folder.
    void StoreSoundOff(const std::string& scene, const std::string& name) {
        // Built from the same "/data-" path that Play passes as --data-dir, so both must be called
        // with the same name for the switch to take effect.
        const auto folder = stackrun::SceneDataFolder(dir + "/data-" + name, scene);
        ASSERT_TRUE(engine::DataFiles::EnsureFolder(folder).Ok());
        // Declared before the store that refers to it, so it is destroyed after it.
        engine::Runtime runtime;
        engine::SettingsStore store(runtime, folder);
        store.SetInt(keys::Sound, 0);
        // The setting has to be on disk before the game's own process starts and reads it.
        ASSERT_TRUE(store.Flush());
    }
};

} // namespace

TEST_F(SoundE2E, EachSceneStartsItsMusicPlaysItsEffectsAndWritesTheSameMixForTheSameSeed) {
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        // The suffixes 1, 2 and 3 give each play a fresh data folder. In a shared one the second
        // play would start from the first one's progress, and the mixes could differ.
        const Session first = Play(scene.name, std::string(scene.name) + "1");
        ASSERT_TRUE(first.mix);
        EXPECT_FALSE(first.report.music.empty());
        // The report lists an effect each time it plays; the set leaves one entry per name.
        const std::set<std::string> effects(first.report.sounds.begin(), first.report.sounds.end());
        EXPECT_GE(effects.size(), scene.effects) << testing::PrintToString(effects);
        EXPECT_TRUE(effects.count(scene.mustHear)) << testing::PrintToString(effects);

        const auto& samples = first.mix->Samples();
        EXPECT_EQ(first.mix->SampleRate(), engine::Mixer::Rate);
        // 3000 frames at 60 a second are 50 seconds, so the mix must hold 50 times Rate samples,
        // give or take two.
        EXPECT_NEAR(static_cast<double>(samples.size()), 3000.0 / 60 * engine::Mixer::Rate, 2.0)
            << "every frame's time is in it";
        // Music from the start screen on: the first second is not silent.
        const auto firstSecond = samples.begin() + engine::Mixer::Rate;
        // 1000 is about 3% of the 16-bit full scale of 32767.
        EXPECT_GT(*std::max_element(samples.begin(), firstSecond), 1000);
        std::size_t run = 0, longest = 0;
        for (std::int16_t s : samples) {
            // Any sample below full scale sets the count back to 0. A lone peak gives a longest
            // run of 1 and passes; two neighbouring ones give 2 and fail.
            run = s >= 32767 || s <= -32767 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        EXPECT_LT(longest, 2u) << "no run of clipped samples";
        // The peak is the larger distance from zero on either side: a low of -20000 and a high of
        // 15000 give 20000.
        const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
        EXPECT_LT(std::max(-static_cast<int>(*low), static_cast<int>(*high)), 32000)
            << "the levels leave room: nothing is pushed up to the limiter's ceiling";

        // The same seed and script: the same file, with or without a sound device asked for.
        EXPECT_EQ(Play(scene.name, std::string(scene.name) + "2").file, first.file);
        EXPECT_EQ(Play(scene.name, std::string(scene.name) + "3", {"--mute"}).file, first.file);
    }
}

TEST_F(SoundE2E, WithTheSoundSwitchedOffNothingIsListedAndTheMixIsSilent) {
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        const std::string name = std::string(scene.name) + "-off";
        // Must come before Play, which starts the process that reads the switch.
        StoreSoundOff(scene.name, name);
        const Session off = Play(scene.name, name);
        ASSERT_TRUE(off.mix);
        EXPECT_TRUE(off.report.sounds.empty()) << testing::PrintToString(off.report.sounds);
        EXPECT_TRUE(off.report.music.empty());
        // Tells a game silenced by the switch from one that never got going and so had nothing to
        // play.
        EXPECT_FALSE(off.report.runs.empty()) << "the game played as ever";
        const auto& samples = off.mix->Samples();
        EXPECT_FALSE(samples.empty());
        // all_of is true for an empty range, which is why the samples are first checked not to be
        // empty.
        EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; }));
    }
}

// The folder "missing" is never created, so the audio file cannot be opened for writing.
TEST_F(SoundE2E, AnAudioFileThatCannotBeWrittenFailsTheRunAndIsNotClaimed) {
    const auto run = RunStackrun({"--headless", "--frames", "30", "--data-dir", dir + "/data", "--audio-out",
                                  dir + "/missing/mix.wav"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot write the audio"), std::string::npos) << run.err;
    // This is the line Play looks for after a good run; here it must not appear.
    EXPECT_EQ(run.out.find("audio: "), std::string::npos) << run.out;
}
