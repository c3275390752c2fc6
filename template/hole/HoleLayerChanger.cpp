/*
 * Answers a trigger entry in two steps: the catch event first, then the obstacle's own reaction.
 */
#include "template/hole/HoleLayerChanger.h"

#include "framework/Events.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "template/obstacles/IObstacle.h"

namespace Gulfway {

void HoleLayerChanger::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.GetGameObject();
    // Taken before the event is raised, so it can tell afterwards whether go still refers to a
    // live object.
    engine::Ref<engine::GameObject> entered(go);
    Torvane::Events::ObstacleHitLayerChanger.Call();
    // A handler may have taken the object away meanwhile.
    if (!entered) return;
    if (IObstacle* obstacle = go.GetComponent<IObstacle>()) obstacle->OnHitHoleLayerChanger(*this);
}

} // namespace Gulfway
