// The sound device opened after the start, on a thread: silent until it is there, then playing
// on it; a device that does not open is logged once and leaves the game silent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/sdl/LateAudioBackend.h"
#include "platform/core/Debug.h"

using namespace engine;

namespace {

// SDL_AUDIODRIVER set to `driver` for the scope.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver) {
        const char* saved = std::getenv("SDL_AUDIODRIVER");
        _had = saved != nullptr;
        if (saved) _saved = saved;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriver() { _had ? setenv("SDL_AUDIODRIVER", _saved.c_str(), 1) : unsetenv("SDL_AUDIODRIVER"); }

private:
    std::string _saved;
    bool _had = false;
};

} // namespace

TEST(LateAudioBackend, PlaysNowhereUntilItsDeviceOpensThenOnIt) {
    AudioDriver dummy("dummy"); // SDL's device that outputs nothing
    LogCapture log;
    LateAudioBackend late;
    const std::vector<std::int16_t> block(Mixer::Rate / 10, 500);
    late.Submit(block); // before the device was asked for: nowhere, harmlessly
    EXPECT_EQ(late.Poll(), nullptr);
    EXPECT_EQ(late.Name(), "null");

    late.StartOpening();
    late.StartOpening(); // once only
    SdlAudioBackend* device = late.Poll(true);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(late.Name(), "sdl");
    EXPECT_EQ(device->Queued() + device->PlayedSamples(), 0u) << "what came before it is not played late";
    late.Submit(block);
    EXPECT_EQ(device->Queued() + device->PlayedSamples(), block.size());
    EXPECT_EQ(log.Count("audio", LogLevel::Warning), 0u);

    // Dropped while its device is still opening: it waits, and closes it.
    LateAudioBackend dropped;
    dropped.StartOpening();
}

TEST(LateAudioBackend, ADeviceThatDoesNotOpenIsLoggedOnceAndTheGameGoesOnSilent) {
    AudioDriver none("no-such-driver");
    LogCapture log;
    LateAudioBackend late;
    late.StartOpening();
    EXPECT_EQ(late.Poll(true), nullptr);
    late.Submit(std::vector<std::int16_t>(100, 1));
    EXPECT_EQ(late.Poll(true), nullptr);
    EXPECT_EQ(late.Name(), "null");
    EXPECT_EQ(log.Count("playing without sound", LogLevel::Warning), 1u);
}
