/*
 * Answers the polled axes from the joystick and turns button events into direct calls on the
 * components found in Awake. With an empty reference the axes read 0 and the buttons do nothing.
 */
#include "kit/input/MobilePlayerInput.h"

#include "kit/carry/HoldObjects.h"
#include "kit/movement/MovementCharacterController.h"

namespace Gulfway {

void MobilePlayerInput::Awake() {
    // The member hides the class of the same name, so the type needs its namespace.
    MovementCharacterController = GetComponent<Gulfway::MovementCharacterController>();
    HoldObjectsController = GetComponent<HoldObjects>();
}

float MobilePlayerInput::GetHorizontal() {
    const engine::Joystick* stick = MobileJoystick.Get();
    return stick ? stick->Horizontal() : 0.0f;
}

float MobilePlayerInput::GetVertical() {
    const engine::Joystick* stick = MobileJoystick.Get();
    return stick ? stick->Vertical() : 0.0f;
}

void MobilePlayerInput::MakeJump() {
    if (Gulfway::MovementCharacterController* character = MovementCharacterController.Get())
        character->Jump(character->JumpHeight);
}

void MobilePlayerInput::MakeDash() {
    if (Gulfway::MovementCharacterController* character = MovementCharacterController.Get())
        character->Dash();
}

// HoldObjects also polls DropCarryItem, which is false for this source, so one press acts once.
void MobilePlayerInput::DropOrCarryOnButton() {
    if (HoldObjects* hold = HoldObjectsController.Get()) hold->DropOrCarryItem();
}

} // namespace Gulfway
