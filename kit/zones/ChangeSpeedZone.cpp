/*
 * Overwrites the running speed on entry and leaves the restoring to the controller, so the zone
 * remembers no earlier speed.
 */
#include "kit/zones/ChangeSpeedZone.h"

#include "kit/movement/KitNames.h"
#include "kit/movement/MovementCharacterController.h"
#include "platform/physics/Collider.h"

namespace Gulfway {

void ChangeSpeedZone::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(KitNames::PlayerTag)) return;
    // The speed is replaced, not added to: at the default ZoneSpeed of 0 the driven speed becomes
    // 0.
    if (auto* character = other.GetComponent<MovementCharacterController>())
        character->RunningSpeed = ZoneSpeed;
}

void ChangeSpeedZone::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag(KitNames::PlayerTag)) return;
    if (auto* character = other.GetComponent<MovementCharacterController>()) character->ResetOriginalSpeed();
}

} // namespace Gulfway
