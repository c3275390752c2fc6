// GameOverManager: on "GameOver", the runner's obstacle volume. A stripping obstacle (layer 20)
// takes up to three tower cubes (the run is lost when none is left) and is then ignored for
// 0.25 s; a wall (layer 25) ends the run at once; the finish line (layer 23) is only logged.
#pragma once

#include "platform/core/Component.h"

class GameOverManager : public engine::Component {
public:
    /// Seconds after a stripping hit before the next one counts.
    static constexpr float StripCooldownSeconds = 0.25f;
    /// Ready for a stripping hit; false during the StripCooldownSeconds after one.
    bool hitEnemy = true;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void StrippingHit();
    void WallHit();
};
