/*
 * Hands whatever object enters the trigger to ObjectPool::Return, without testing its layer.
 */
#include "game/stack/RoadBlockController.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/pool/ObjectPool.h"

void RoadBlockController::OnTriggerEnter(engine::Collider& other) {
    engine::ObjectPool::Return(other.GetGameObject());
}
