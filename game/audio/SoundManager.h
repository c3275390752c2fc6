// SoundManager: the game's one sound player. Every sound plays on the same audio source (a
// new one replaces what is playing). Frequent gameplay sounds are thinned out by the shared
// counter `totalSounds`: a limited sound plays only while the counter is at or below its
// threshold and raises it; every sound played lowers it again after 0.03 s plus 0.05 s per
// count, so the counter may go negative after unlimited sounds.
//
// Beside those, a scene's content gives it effects by name (SoundNames.h), which the game's
// moments ask for with Cue and which play beside the source's sound, and the stings of a win
// and a loss, under which the music is lowered.
#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class SoundManager : public engine::Component {
public:
    static inline engine::Ref<SoundManager> instance;

    engine::Ref<engine::AudioSource> source;
    engine::AudioClipPtr click, skinUnlocked, skinUnlockFailed, obstacle, cube, coin, black, playerHit,
        levelComplete;

    void PlayCoinSound() { PlayLimited(coin, 0); }
    void PlayCubeSound() { PlayLimited(obstacle, 1); }
    void PlayHoleSound() { PlayLimited(obstacle, 1); }
    void OnObstacleHit() { PlayLimited(obstacle, 1); }
    void PlayBreakSound() { PlayLimited(black, 2); }
    void PlayPlayerHitSound() { PlayLimited(playerHit, 2); }
    void OnClickSound() { PlaySound(click); }
    void OnBallSkinSelected(int) { PlaySound(click); }
    void OnHoleSkinSelected(int) { PlaySound(click); }
    void OnBallSkinUnlocked(int) { PlaySound(skinUnlocked); }
    void OnHoleSkinUnlocked(int) { PlaySound(skinUnlocked); }
    void OnSkinUnlocked() { PlaySound(skinUnlocked); }
    void OnSkinUnlockFailed() { PlaySound(skinUnlockFailed); }
    /// The fanfare over the lowered music, then the stars.
    void OnGameSucceed();
    void PlayLevelCompleteSound() { PlaySound(levelComplete); }
    /// Plays `clip` on the source and schedules the counter's decrease; nothing without a
    /// clip or a source.
    void PlaySound(const engine::AudioClipPtr& clip);

    /// The scene's other effects, found by their clip's name.
    std::vector<engine::AudioClipPtr> effects;
    /// Seconds after the fanfare's start that the stars of a win play.
    float starsDelay = 0.45f;

    /// Plays the effect named `name` beside the source's sound, `pitch` times its speed;
    /// nothing when the scene has no effect of that name.
    void PlayEffect(std::string_view name, float pitch = 1);
    /// PlayEffect on the current sound manager, when there is one.
    static void Cue(std::string_view name, float pitch = 1);
    /// Plays `clip` beside the source's sound and lowers the music while it lasts.
    void PlaySting(const engine::AudioClipPtr& clip);
    [[nodiscard]] const engine::AudioClipPtr* FindEffect(std::string_view name) const;
    void OnGameFailed();
    void OnGameStart();
    void OnGamePreReset();
    /// Applies the stored sound and music switches to the mix (the stored sound switch off
    /// silences music and effects alike).
    static void ApplyStoredSwitches();

    /// The rate-limit counter (projectile hits read and raise it themselves).
    int totalSounds = 0;

    void Awake() override;
    void OnDestroy() override;

private:
    void PlayLimited(const engine::AudioClipPtr& clip, int limit);
};
