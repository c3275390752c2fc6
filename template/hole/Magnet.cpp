/*
 * Pushes non-kinematic bodies towards this transform's position for as long as they stay in the
 * trigger.
 */
#include "template/hole/Magnet.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace Gulfway {

void Magnet::OnTriggerStay(engine::Collider& other) {
    engine::Rigidbody* body = other.GetGameObject().GetComponent<engine::Rigidbody>();
    if (!body || body->IsKinematic()) return; // a kinematic body would ignore it anyway
    const engine::Vector3 towards = GetTransform().Position() - other.GetTransform().Position();
    // Normalizing drops the distance, so the pull is as strong at the rim as near the centre.
    body->AddForce(towards.Normalized() * magnetForce, engine::ForceMode::Impulse);
}

} // namespace Gulfway
