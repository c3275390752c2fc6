// MobilePlayerInput: the touch source. The axes come from an on-screen joystick; jumps, dashes
// and carrying arrive through the button entry points, which act on the character directly,
// so Jump(), Dash() and DropCarryItem() always answer false.
#pragma once

#include "kit/movement/Inputs.h"
#include "platform/core/Ref.h"
#include "platform/input/Joystick.h"

namespace Gulfway {

class MovementCharacterController;
class HoldObjects;

class MobilePlayerInput : public Inputs {
public:
    engine::Ref<engine::Joystick> MobileJoystick; ///< source of the axes; may be empty (axes 0)
    /// Found on this object when created.
    engine::Ref<Gulfway::MovementCharacterController> MovementCharacterController;
    engine::Ref<Gulfway::HoldObjects> HoldObjectsController; ///< found on this object when created

    [[nodiscard]] float GetHorizontal() override;
    [[nodiscard]] float GetVertical() override;
    [[nodiscard]] bool Jump() override { return false; }
    [[nodiscard]] bool Dash() override { return false; }
    [[nodiscard]] bool JetPack() override { return _jetPack; }
    [[nodiscard]] bool Parachute() override { return _parachute; }
    [[nodiscard]] bool DropCarryItem() override { return false; }

    // ---- on-screen buttons ----
    /// Jump with the controller's own JumpHeight.
    void MakeJump();
    void MakeDash();
    /// Drop what is carried, or pick up what is in reach.
    void DropOrCarryOnButton();
    void ActiveJetPack(bool active) { _jetPack = active; }
    void ActiveParachute(bool active) { _parachute = active; }

    void Awake() override;

private:
    bool _jetPack = false;
    bool _parachute = false;
};

} // namespace Gulfway
