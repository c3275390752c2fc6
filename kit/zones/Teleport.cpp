/*
 * Starts two independent routines on entry, one suspending control and one moving the character
 * after a delay.
 */
#include "kit/zones/Teleport.h"

#include "kit/movement/KitNames.h"
#include "kit/movement/MovementCharacterController.h"
#include "platform/physics/Collider.h"

namespace Gulfway {

void Teleport::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(KitNames::PlayerTag)) return;
    auto* character = other.GetComponent<MovementCharacterController>();
    if (!character) return;
    StartRoutine(character->DeactivatePlayerControlByTime(TimeToControlPlayer));
    // With StartTeleport 1 and TimeToControlPlayer 2, the move comes halfway through the
    // suspension; a shorter suspension would end before it.
    StartRoutine(Move(*character));
}

engine::Routine Teleport::Move(engine::Ref<MovementCharacterController> character) {
    co_await engine::WaitSeconds(StartTeleport);
    // Resolved only after the wait, since the character may be gone by then.
    MovementCharacterController* target = character.Get();
    if (!target) co_return;
    engine::Transform& t = target->GetTransform();
    // Copied before the move because t is the live transform; without a destination the effect
    // still appears.
    if (TeleportEffect) TeleportEffect->Instantiate(t.Position(), t.Rotation());
    if (const engine::Transform* destination = TeleportPosition.Get()) t.SetPosition(destination->Position());
}

} // namespace Gulfway
