// IJetPackFuelSource: what a fuel read-out needs of a character: its jetpack fuel. The
// movement kit's character controller implements it; the help overlay reads it.
#pragma once

namespace Torvane::UI {

class IJetPackFuelSource {
public:
    virtual ~IJetPackFuelSource() = default;
    /// Fuel left, in the character's own units.
    [[nodiscard]] virtual float GetJetPackFuel() const = 0;
};

} // namespace Torvane::UI
