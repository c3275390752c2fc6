/*
 * Lets the player's entry rewrite ability flags on its movement controller. OnTriggerEnter filters
 * the entry and passes the controller to the subclass's Apply; the effect and the optional removal
 * come after it, so a rejected collider uses nothing up.
 */
#include "kit/zones/AbilitySwitches.h"

#include "kit/movement/KitNames.h"
#include "kit/movement/MovementCharacterController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace Gulfway {

void AbilitySwitch::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(KitNames::PlayerTag)) return;
    auto* character = other.GetComponent<MovementCharacterController>();
    // A tagged collider without the controller on its own object leaves the switch in place and
    // shows no effect.
    if (!character) return;
    Apply(*character);
    const engine::Transform& t = GetTransform();
    if (Effect) Effect->Instantiate(t.Position(), t.Rotation());
    if (DestroyIfActive) engine::Destroy(GetGameObject());
}

void HandleJumpSkill::Apply(MovementCharacterController& character) {
    character.CanJump = ActivateJump;
}

void HandleDoubleJumpSkill::Apply(MovementCharacterController& character) {
    // Goes through the setter because granting the air jump must also grant the ground jump;
    // switching it off leaves CanJump alone.
    character.ActivateDeactivateDoubleJump(ActivateDoubleJump);
}

void HandelDashSkill::Apply(MovementCharacterController& character) {
    character.CanDash = ActivateDash;
}

void HandleJetpackSkill::Apply(MovementCharacterController& character) {
    character.Jetpack = ActivateJetpack;
}

void HandleSlowFall::Apply(MovementCharacterController& character) {
    character.HaveSlowFall = ActivateSlowFall;
}

void EnableDisableAllSkills::Apply(MovementCharacterController& character) {
    const bool v = EnableAllSkills;
    character.CanJump = v;
    // The setter never clears CanJump, so switching everything off relies on the separate CanJump
    // write.
    character.ActivateDeactivateDoubleJump(v);
    character.CanDash = v;
    character.HaveSlowFall = v;
    character.Jetpack = v;
}

} // namespace Gulfway
