// PlayerInput: the keyboard source: Space jumps, F dashes, X holds the jetpack, R asks for the
// parachute, K picks up or drops; the axes are the engine's "Horizontal" and "Vertical".
#pragma once

#include "kit/movement/Inputs.h"

namespace Gulfway {

class PlayerInput : public Inputs {
public:
    [[nodiscard]] float GetHorizontal() override;
    [[nodiscard]] float GetVertical() override;
    [[nodiscard]] bool Jump() override;
    [[nodiscard]] bool Dash() override;
    [[nodiscard]] bool JetPack() override;
    [[nodiscard]] bool Parachute() override;
    [[nodiscard]] bool DropCarryItem() override;
};

} // namespace Gulfway
