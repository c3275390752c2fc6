// RunnerBot: plays the runner like a person would, through the same input a finger makes:
// it taps to start, holds the finger down and drags it sideways to steer toward upcoming
// cubes and coins and away from walls it cannot shoot down and obstacles that would empty
// the tower, and taps to continue after a win or a loss.
#pragma once

#include <array>

#include "content/common/DragBot.h"
#include "platform/input/Input.h"

namespace content::runner {

class RunnerBot final : public DragBot {
public:
    explicit RunnerBot(engine::InputSystem& input, const BotChoice& choice = {})
        : DragBot(input, 0.35f, choice) {}

private:
    void Steer() override;
    [[nodiscard]] float ChooseLane(float runnerZ, float x) const;

    engine::NamedObject _loader{names::LevelLoader};
};

} // namespace content::runner
