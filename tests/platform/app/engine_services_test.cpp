// The service bundle: every service is reachable from the runtime and settings can survive a
// simulated restart.
#include <gtest/gtest.h>

#include "platform/analytics/Analytics.h"
#include "platform/app/EngineServices.h"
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
