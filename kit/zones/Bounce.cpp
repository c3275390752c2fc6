/*
 * Turns a player contact into a knock-back carried out by CharacterControls, using the first
 * contact alone.
 */
#include "kit/zones/Bounce.h"

#include "kit/controls/CharacterControls.h"
#include "kit/movement/KitNames.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"

namespace Gulfway {

void Bounce::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject.Get();
    if (!other || !other->CompareTag(KitNames::PlayerTag) || collision.contactCount < 1) return;
    // The count test above makes index 0 valid. A normal of (1, 0, 0) with force 10 gives a push
    // of (-10, 0, 0).
    hitDir = collision.contacts[0].normal;
    if (auto* controls = other->GetComponent<CharacterControls>())
        controls->HitPlayer(-hitDir * force, stunTime);
}

} // namespace Gulfway
