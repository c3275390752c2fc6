#include "game/stack/BorderKiller.h"

#include "game/flow/Player.h"
#include "game/stack/TowerEffects.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/pool/ObjectPool.h"

void BorderKiller::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.GetGameObject();
    const int layer = go.Layer();
    if (layer == 17 || layer == 15) {
        TowerEffects::BreakBurst(go.GetTransform().Position(), nullptr, &go);
        return;
    }
    if (layer == 8) {
        engine::GameObject* player = engine::GameObject::Find("Player");
        engine::GameObject* magnet = engine::GameObject::Find("magnet");
        if (player && magnet) player->GetTransform().SetPosition(magnet->GetTransform().Position());
        if (Player* p = TowerEffects::FindPlayer()) p->GameOver();
    }
}
