// AutoplayBot: plays the runner like a person would, through the same input a finger makes:
// it taps to start, holds the finger down and drags it sideways to steer toward upcoming
// cubes and coins and away from walls it cannot shoot down and obstacles that would empty
// the tower, and taps to continue after a win or a loss.
#pragma once

#include <array>

#include "app/SceneBot.h"
#include "game/flow/GameManager.h"
#include "platform/input/Input.h"

namespace stackrun {

class AutoplayBot final : public SceneBot {
public:
    explicit AutoplayBot(engine::InputSystem& input)
        : _input(input) {}
    void BeforeFrame(int frame) override;

    /// Frames it waits after a win or a loss before tapping on (the screens animate).
    int continueDelay = 100;
    /// Frames it waits after a reset before the first tap.
    int startDelay = 45;

private:
    void Steer();
    [[nodiscard]] float ChooseLane(float runnerZ, float x) const;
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

} // namespace stackrun
