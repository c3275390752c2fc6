// HoleBot: plays the hole scene through the same input a finger makes: it taps to start and
// to continue, keeps the finger down during a run and drags the hole toward the richest
// cluster of obstacles just ahead of it, weighing coins above plain cubes.
#pragma once

#include "app/SceneBot.h"
#include "game/flow/GameManager.h"
#include "platform/core/Vector2.h"
#include "platform/input/Input.h"

namespace stackrun {

class HoleBot final : public SceneBot {
public:
    explicit HoleBot(engine::InputSystem& input)
        : _input(input) {}
    void BeforeFrame(int frame) override;

    /// Frames it waits after a win before tapping on (the succeed screen animates).
    int continueDelay = 100;
    /// Frames it waits after a reset before the first tap.
    int startDelay = 45;

private:
    void Steer();
    void Press(engine::Vector2 at);
    void Release();

    engine::InputSystem& _input;
    int _phaseSince = 0;
    GamePhase _lastPhase = GamePhase::Ready;
    bool _seenPhase = false;
    bool _pressed = false;
    bool _jitter = false;
    engine::Vector2 _pointer;
};

/// The x the hole should head for when it stands at (holeX, holeZ): the best-weighted spot of
/// the road among the obstacles still to swallow, a little ahead of it.
[[nodiscard]] float HoleTargetX(float holeX, float holeZ);

} // namespace stackrun
