/*
 * Resolves the controller once at Awake; a preset one wins, and without "Hole" it stays unset.
 */
#include "game/shooting/FireTriggerController.h"

#include "game/common/Names.h"
#include "platform/core/GameObject.h"

void FireTriggerController::Awake() {
    if (p) return;
    if (engine::GameObject* hole = engine::GameObject::Find(names::Hole))
        p = hole->GetComponent<PlayerController>();
}
