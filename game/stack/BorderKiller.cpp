/*
 * Sorts whatever enters the volume by its layer: tiles are burst, the magnet ends the run, and
 * other layers pass without effect.
 */
#include "game/stack/BorderKiller.h"

#include "game/common/Layers.h"
#include "game/common/Names.h"
#include "game/flow/Player.h"
#include "game/stack/TowerEffects.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/pool/ObjectPool.h"

void BorderKiller::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.GetGameObject();
    const int layer = go.Layer();
    if (layer == layers::Breakable || layer == layers::Cube) {
        TowerEffects::BreakBurst(go.GetTransform().Position(), nullptr, &go);
        return;
    }
    if (layer == layers::Magnet) {
        engine::GameObject* player = engine::GameObject::Find(names::Player);
        engine::GameObject* magnet = engine::GameObject::Find("magnet");
        // The move needs both objects, but the game over below does not depend on it. It comes
        // first so that GameOver starts with the player already in place.
        if (player && magnet) player->GetTransform().SetPosition(magnet->GetTransform().Position());
        if (Player* p = TowerEffects::FindPlayer()) p->GameOver(BreakCause::OffRoad);
    }
}
