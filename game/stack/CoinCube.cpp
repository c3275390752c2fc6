#include "game/stack/CoinCube.h"

#include "game/audio/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/pool/ObjectPool.h"

void CoinCube::OnCollisionEnter(const engine::Collision& collision) {
    if (isInCollision) {
        isInCollision = false;
        return;
    }
    isInCollision = true;
    engine::GameObject* other = collision.gameObject.Get();
    if (!other || other->Layer() != 22) return;
    const engine::Vector3 position = GetTransform().Position();
    engine::ObjectPool::Return(GetGameObject());
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayCoinSound();
    engine::ObjectPool::Get("CoinEffects", position);
}
