// The runner's moments as a player hears them: the start whoosh, the loss's sting and the win's
// fanfare over lowered music, then the win's stars, which a tap right after the win keeps
// from ringing into the next run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/audio/SoundManager.h"
#include "game/audio/SoundNames.h"
#include "game/flow/GameManager.h"
#include "platform/audio/AudioSystem.h"
#include "tests/game/GameFixture.h"

using namespace engine;

namespace {

std::vector<std::string> Played(const AudioSystem& audio, std::size_t from = 0) {
    std::vector<std::string> names;
    for (std::size_t i = from; i < audio.Played().size(); ++i)
        names.push_back(audio.Played()[i].clip);
    return names;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

class SoundMoments : public gametest::GameFixture {
protected:
    AudioSystem& audio = services->audio;
    const std::string far = std::string(40, '.');

    void PlayToTheEnd() {
        Frames(3);
        Tap();
        driver.RunUntil([] { return GameManager::isGameFailed || GameManager::isGameSucceed; }, 60 * 40);
        ASSERT_TRUE(GameManager::isGameFailed || GameManager::isGameSucceed);
    }
};

TEST_F(SoundMoments, ALossPlaysItsStingOverTheLoweredMusic) {
    LoadRunner({gametest::LevelFromRows({far, "......WWWW" + std::string(30, '.'), far, far})});
    PlayToTheEnd();
    ASSERT_TRUE(GameManager::isGameFailed);
    EXPECT_EQ(audio.MusicStarted(), std::vector<std::string>{"runner"});
    const float full = audio.GetMixer().Levels().music;
    Frames(10);
    const auto names = Played(audio);
    EXPECT_TRUE(Has(names, sounds::Start));
    EXPECT_TRUE(Has(names, sounds::Fail));
    EXPECT_NEAR(audio.GetMixer().MusicGain(), full * audio.GetMixer().Levels().duck, 1e-4f) << "ducked";
    Frames(120); // the sting is over
    EXPECT_NEAR(audio.GetMixer().MusicGain(), full, 1e-4f);
}

TEST_F(SoundMoments, AWinPlaysTheFanfareThenItsStarsUnlessATapResetsFirst) {
    auto level = gametest::LevelFromRows({far, "..cccccc..F" + std::string(29, '.'), far, far});
    LoadRunner({level, level, level});
    PlayToTheEnd();
    ASSERT_TRUE(GameManager::isGameSucceed);
    Frames(2);
    EXPECT_EQ(Played(audio).back(), "levelComplete");
    EXPECT_LT(audio.GetMixer().MusicGain(), audio.GetMixer().Levels().music);
    Frames(60);
    EXPECT_TRUE(Has(Played(audio), sounds::Stars));

    // The next level won, and a tap one frame later: the reset leaves no stars behind.
    Tap();
    PlayToTheEnd();
    ASSERT_TRUE(GameManager::isGameSucceed);
    const std::size_t before = audio.Played().size();
    Frames(1);
    Tap();
    Frames(90);
    EXPECT_FALSE(Has(Played(audio, before), sounds::Stars));
}

TEST_F(SoundMoments, AnEffectTheSceneHasNotIsSilentAndCuesNeedNoSoundManager) {
    LoadRunner({gametest::LevelFromRows({far, far, far, far})});
    Frames(2);
    const std::size_t before = audio.PlayedCount();
    SoundManager::Cue("no such effect");
    SoundManager::Cue(sounds::Stars, 2.0f);
    EXPECT_EQ(audio.PlayedCount(), before + 1);
    runtime.DestroySceneObjects();
    SoundManager::Cue(sounds::Stars); // no manager: nothing, and no crash
    EXPECT_EQ(audio.PlayedCount(), before + 1);
}
