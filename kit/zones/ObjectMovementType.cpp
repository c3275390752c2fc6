/*
 * Writes the push mode on entry and has no exit handler, so the mode outlasts the visit until
 * something else sets it.
 */
#include "kit/zones/ObjectMovementType.h"

#include "kit/movement/KitNames.h"
#include "kit/movement/MovementCharacterController.h"
#include "platform/physics/Collider.h"

namespace Gulfway {

void ObjectMovementType::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(KitNames::PlayerTag)) return;
    if (auto* character = other.GetComponent<MovementCharacterController>())
        character->PushInFixedDirections = FixedMovement;
}

} // namespace Gulfway
