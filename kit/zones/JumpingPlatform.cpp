/*
 * Sends both trigger callbacks through one launch step, which requests the jump and then animates
 * the platform.
 */
#include "kit/zones/JumpingPlatform.h"

#include "kit/movement/KitNames.h"
#include "kit/movement/MovementCharacterController.h"
#include "platform/physics/Collider.h"

namespace Gulfway {

void JumpingPlatform::Launch(engine::Collider& other) {
    if (!other.CompareTag(KitNames::PlayerTag)) return;
    if (auto* character = other.GetComponent<MovementCharacterController>()) character->Jump(JumpForze);
    // Outside the controller test, so a tagged collider without one still triggers the animation.
    if (engine::Animator* animator = PlatformAnimator.Get()) animator->SetTrigger(KitNames::In);
}

} // namespace Gulfway
