// ICarryState: what the movement controller needs of carrying (the controller sits below
// carrying in the kit, which implements this): whether something is carried, the carry
// speed, and the flag the controller raises while it presses down on a loose body.
#pragma once

namespace Gulfway {

class ICarryState {
public:
    virtual ~ICarryState() = default;
    /// An object is carried or being picked up.
    [[nodiscard]] virtual bool CarryBusy() const = 0;
    /// Running speed while carrying, units per second.
    [[nodiscard]] virtual float CarrySpeed() const = 0;
    /// Set while the character presses down on a loose rigid body (blocks picking up).
    virtual void SetBadPosition(bool bad) = 0;
};

} // namespace Gulfway
