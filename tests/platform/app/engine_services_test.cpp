// The service bundle: every service is reachable from the runtime and settings can survive a
// simulated restart.
#include <gtest/gtest.h>

#include "platform/analytics/Analytics.h"
#include "platform/app/EngineServices.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/sdl/LateAudioBackend.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/EngineTest.h"

using namespace engine;

class EngineServicesTest : public enginetest::EngineTest {};

TEST_F(EngineServicesTest, EveryServiceIsRegisteredAndSettingsCanOutliveTheBundle) {
    auto data = std::make_shared<std::map<std::string, SettingValue, std::less<>>>();
    {
        EngineServices services(runtime, {.memorySettings = data});
        EXPECT_EQ(runtime.GetService<InputSystem>(), &services.input);
        EXPECT_EQ(runtime.GetService<TweenEngine>(), &services.tweens);
        EXPECT_EQ(runtime.GetService<PhysicsWorld>(), &services.physics);
        EXPECT_EQ(runtime.GetService<SettingsStore>(), services.settings.get());
        EXPECT_EQ(runtime.GetService<PoolSystem>(), &services.pools);
        PlayerPrefs::SetInt("level", 3);
        Analytics::GameStarted("4");
        EXPECT_EQ(services.analyticsRecord.Events().size(), 1u);
        Frames(2);
    }
    EXPECT_EQ(runtime.GetService<SettingsStore>(), nullptr);
    EngineServices again(runtime, {.memorySettings = data});
    EXPECT_EQ(PlayerPrefs::GetInt("level", 0), 3);
}

// A window's game: the device opens on a thread after the first frame; a sound played before is
// recorded, and the mix after it plays on the device.
TEST_F(EngineServicesTest, ASoundDevicePutOffOpensWhenAskedAndTheMixPlaysOnIt) {
    EngineServices services(runtime, {.headlessAudio = false, .audioDeviceLater = true});
    const auto tone = AudioSynth::Tone("t", {.seconds = 1.0f, .sampleRate = 11025});
    (void)services.audio.Play(tone, "early", 1.0f, false);
    EXPECT_EQ(services.audio.Backend().Name(), "null");
    ASSERT_NE(services.lateAudio, nullptr);
    services.OpenAudioDevice();
    SdlAudioBackend* device = services.lateAudio->Poll(true);
    ASSERT_NE(device, nullptr) << "SDL's dummy driver opens";
    EXPECT_EQ(services.audio.Backend().Name(), "sdl");
    (void)services.audio.Play(tone, "later", 1.0f, false);
    services.audio.Mix(Mixer::Rate / 10);
    EXPECT_EQ(device->Queued() + device->PlayedSamples(), static_cast<std::size_t>(Mixer::Rate / 10));
    EXPECT_EQ(services.audio.PlayedCount(), 2u);
}
