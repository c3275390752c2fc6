// HoleBot: plays the hole scene through the same input a finger makes: it taps to start and
// to continue, keeps the finger down during a run and drags the hole toward the richest
// cluster of obstacles just ahead of it, weighing coins above plain cubes, and gives every bomb
// ahead a wide berth.
#pragma once

#include "content/common/DragBot.h"

namespace content::hole {

class HoleBot final : public DragBot {
public:
    explicit HoleBot(engine::InputSystem& input, const BotChoice& choice = {})
        : DragBot(input, 0.5f, choice) {}

private:
    void Steer() override;
};

/// The x the hole should head for when it stands at (holeX, holeZ), grown to `holeScale` of its
/// first size: the best-weighted spot of the road among the obstacles still to swallow, a
/// little ahead of it, clear of every bomb by the hole's own size.
[[nodiscard]] float HoleTargetX(float holeX, float holeZ, float holeScale = 1);

} // namespace content::hole
