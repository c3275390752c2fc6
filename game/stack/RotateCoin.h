// RotateCoin: keeps a coin turning about the vertical axis, half a turn every 5 s, from the
// moment it first becomes active. Disabling it stops the turn for good (the tween is made
// in Start) unless Restart is called.
#pragma once

#include "platform/core/Component.h"

class RotateCoin : public engine::Component {
public:
    /// Seconds per half turn.
    static constexpr float HalfTurnSeconds = 5.0f;

    void Start() override;
    /// Kills the tweens of the transform, completing them (the coin ends on a half turn).
    void OnDisable() override;
    /// Turns again from a fresh start, as a new RotateCoin would: back to no turn now, the
    /// turn made at the next frame (nothing when it is switched off by then). For a started
    /// one; a pooled coin lent again calls it, so no component is made or destroyed.
    void Restart();

private:
    void Turn();
};
