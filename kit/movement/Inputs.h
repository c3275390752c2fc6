// Inputs: the character's source of player intent. A keyboard source and a touch source can
// be swapped on the character without touching the consumers (carrying polls it).
#pragma once

#include "platform/core/Component.h"

namespace Gulfway {

class Inputs : public engine::Component {
public:
    /// Sideways intent, -1..1.
    [[nodiscard]] virtual float GetHorizontal() = 0;
    /// Forward intent, -1..1.
    [[nodiscard]] virtual float GetVertical() = 0;
    /// A jump was asked for this frame.
    [[nodiscard]] virtual bool Jump() = 0;
    /// A dash was asked for this frame.
    [[nodiscard]] virtual bool Dash() = 0;
    /// The jetpack is held.
    [[nodiscard]] virtual bool JetPack() = 0;
    /// Slow fall (parachute) was asked for.
    [[nodiscard]] virtual bool Parachute() = 0;
    /// A pick-up or drop was asked for this frame.
    [[nodiscard]] virtual bool DropCarryItem() = 0;
};

} // namespace Gulfway
