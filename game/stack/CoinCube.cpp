/*
 * Reacts to contact with the collector layer by pooling the coin cube, playing the coin sound and
 * showing an effect where the cube was.
 */
#include "game/stack/CoinCube.h"

#include "game/audio/SoundManager.h"
#include "game/common/Layers.h"
#include "game/common/Names.h"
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
    if (!other || other->Layer() != layers::Collector) return;
    // The position is saved first, as the effect needs it after the cube has gone back to its
    // pool.
    const engine::Vector3 position = GetTransform().Position();
    engine::ObjectPool::Return(GetGameObject());
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayCoinSound();
    engine::ObjectPool::Get(pools::CoinEffects, position);
}
