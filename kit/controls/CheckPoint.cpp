/*
 * Filters entering colliders by tag and by a CharacterControls on the same object, then gives that
 * component a position to store.
 */
#include "kit/controls/CheckPoint.h"

#include "kit/controls/CharacterControls.h"
#include "kit/movement/KitNames.h"
#include "platform/physics/Collider.h"

namespace Gulfway {

void CheckPoint::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(KitNames::PlayerTag)) return;
    auto* controls = other.GetComponent<CharacterControls>();
    if (!controls) return;
    // Read on entry, so a spawn point that moves counts where it is at that moment.
    const engine::Transform* spawn = SpawnPoint.Get();
    controls->SetCheckPoint(spawn ? spawn->Position() : GetTransform().Position());
}

} // namespace Gulfway
