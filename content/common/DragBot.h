// DragBot: the finger of a bot for a scene steered by dragging across a touch pad (the runner,
// the hole game). It taps to start and to continue after the screens' delays, keeps the finger
// down during a run and asks the scene's bot where to steer every third frame: a drag moves the
// steered object in the frame after it, so one lands before the next is judged. Asked for
// another policy, it never asks the scene's bot: it only taps, or drags a lane either way at
// moments drawn from the seed.
#pragma once

#include <cstdint>
#include <random>

#include "content/common/SceneBot.h"
#include "content/common/StallWatch.h"
#include "game/common/Names.h"
#include "game/flow/GameManager.h"
#include "platform/core/NamedObject.h"
#include "platform/core/Vector2.h"
#include "platform/input/Input.h"

namespace content {

class DragBot : public SceneBot {
public:
    /// `pressHeight`: where the finger goes down, as a fraction of the screen's height from the
    /// bottom (clear of the screens' buttons).
    DragBot(engine::InputSystem& input, float pressHeight, const BotChoice& choice = {})
        : _input(input)
        , _pressHeight(pressHeight)
        , _policy(choice.policy)
        , _random(choice.seed) {}
    void BeforeFrame(int frame) final;

    /// Frames it waits after a win or a loss before tapping on (the screens animate).
    int continueDelay = 100;
    /// Frames it waits after a reset before the first tap.
    int startDelay = 45;

protected:
    /// Called every third frame of a run, with the finger down.
    virtual void Steer() = 0;
    /// Drags the finger so the steered object moves `dx` world units across in the next frame.
    /// The touch pad turns a drag of d pixels into d * 0.0061 * sensitivity, and the steering
    /// moves that times 125 per second.
    void DragBy(float dx);

    /// The steered "Hole", kept between frames (the bots read it every third frame).
    engine::NamedObject _hole{names::Hole};

private:
    void Press(engine::Vector2 at);
    void Release();
    /// A random finger: frames from now until its next drag.
    [[nodiscard]] int NextDragGap();

    engine::InputSystem& _input;
    float _pressHeight;
    BotPolicy _policy;
    std::mt19937 _random; // its own, so the game's random numbers are the same whoever plays
    int _nextDrag = 0;    // a random finger's next drag, in frames of the run
    int _phaseSince = 0;
    GamePhase _lastPhase = GamePhase::Ready;
    bool _seenPhase = false;
    bool _pressed = false;
    bool _jitter = false;
    engine::Vector2 _pointer;
    engine::NamedObject _touchpad{names::Touchpad};
    StallWatch _stall;
};

} // namespace content
