// HoleSounds: the hole's own effects (the swallow, the growth, and the bomb for a bomb to cue),
// its music, and the swallow's streak: each catch soon after the last one plays a semitone
// higher, up to an octave, and a pause in the catching starts the climb again.
#pragma once

#include "game/audio/SoundManager.h"
#include "platform/core/Component.h"

namespace content::hole {

class SwallowStreak : public engine::Component {
public:
    float streakGap = 0.6f; ///< seconds between catches that keep a streak going
    int streak = 0;         ///< catches in the streak so far

    /// The pitch of the next catch's sound (1 = as made, 2 = an octave up).
    [[nodiscard]] float Pitch() const;
    void OnObstacleHit();
    void OnGamePreReset();

    void Awake() override;
    void OnDestroy() override;

private:
    double _lastCatch = -1e9;
};

/// Adds the hole's effects to `sound` and the swallow's streak to its object.
void AddHoleSounds(SoundManager& sound);

/// The hole's looping track.
[[nodiscard]] engine::AudioClipPtr HoleMusic();

} // namespace content::hole
