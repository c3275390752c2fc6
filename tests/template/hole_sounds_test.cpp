// The hole as it sounds: each catch of a streak a semitone higher up to an octave, a pause
// starting the climb again, and the limited sounds coming back down in a scene with no timer
// carrier of its own.
#include <gtest/gtest.h>

#include <cmath>

#include "content/hole/HoleSounds.h"
#include "framework/Events.h"
#include "game/audio/SoundManager.h"
#include "tests/template/HoleSceneKit.h"

using namespace engine;

class HoleSounds : public holetest::HoleScene {};

TEST_F(HoleSounds, AStreakOfCatchesClimbsASemitoneEachUpToAnOctaveAndAPauseStartsItAgain) {
    Load();
    Frames(2);
    auto* streak = GameObject::Find("SoundManager")->GetComponent<content::hole::SwallowStreak>();
    ASSERT_NE(streak, nullptr);
    const float semitone = std::pow(2.0f, 1.0f / 12);
    for (int i = 1; i <= 15; ++i) {
        Torvane::Events::ObstacleHitLayerChanger.Call();
        EXPECT_NEAR(streak->Pitch(), std::pow(semitone, static_cast<float>(std::min(i - 1, 12))), 1e-4f) << i;
        Frames(10); // a sixth of a second between catches keeps the streak
    }
    EXPECT_NEAR(streak->Pitch(), 2.0f, 1e-4f) << "an octave at most";
    Frames(60);
    Torvane::Events::ObstacleHitLayerChanger.Call();
    EXPECT_EQ(streak->streak, 1) << "a pause starts it again";
    const auto& played = services->audio.Played();
    ASSERT_GE(played.size(), 2u);
    EXPECT_TRUE(played[played.size() - 1].clip == "swallow" || played[played.size() - 2].clip == "swallow");
}

TEST_F(HoleSounds, TwoCoinSoundsATenthOfASecondApartBothPlayWithoutATimerCarrier) {
    Load();
    Frames(2);
    ASSERT_EQ(GameObject::Find("_TEMP_"), nullptr) << "the hole scene has none";
    SoundManager& sound = *SoundManager::instance;
    const std::size_t before = services->audio.PlayedCount();
    sound.PlayCoinSound();
    sound.PlayCoinSound(); // the same frame: thinned out
    Frames(6);
    sound.PlayCoinSound();
    EXPECT_EQ(services->audio.PlayedCount(), before + 2);
    Frames(30);
    EXPECT_EQ(sound.totalSounds, 0) << "every raise came back down";
}
