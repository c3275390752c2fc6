#include "game/shooting/FireTriggerController.h"

#include "platform/core/GameObject.h"

void FireTriggerController::Awake() {
    if (p) return;
    if (engine::GameObject* hole = engine::GameObject::Find("Hole")) p = hole->GetComponent<PlayerController>();
}
