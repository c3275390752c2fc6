/*
 * Maps each intent to one engine input query and keeps no state of its own.
 */
#include "kit/input/PlayerInput.h"

#include "platform/input/Input.h"

using engine::Input;
using engine::KeyCode;

namespace Gulfway {

float PlayerInput::GetHorizontal() {
    return Input::GetAxis("Horizontal");
}
float PlayerInput::GetVertical() {
    return Input::GetAxis("Vertical");
}
bool PlayerInput::Jump() {
    return Input::GetKeyDown(KeyCode::Space);
}
bool PlayerInput::Dash() {
    return Input::GetKeyDown(KeyCode::F);
}
// Asks for the held key, so the answer stays true while X is down; the other keys answer on the
// press.
bool PlayerInput::JetPack() {
    return Input::GetKey(KeyCode::X);
}
bool PlayerInput::Parachute() {
    return Input::GetKeyDown(KeyCode::R);
}
bool PlayerInput::DropCarryItem() {
    return Input::GetKeyDown(KeyCode::K);
}

} // namespace Gulfway
