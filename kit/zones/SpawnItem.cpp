/*
 * Refills a spawn point: FixedUpdate runs the timer, and the reference kept by Spawn holds that
 * timer still.
 */
#include "kit/zones/SpawnItem.h"

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Gulfway {

void SpawnItem::FixedUpdate() {
    // The countdown pauses while the item exists, so a replacement comes a full interval after it
    // is gone.
    if (_currentItem) return;
    _spawnTime -= engine::Time::FixedDeltaTime();
    if (_spawnTime > 0) return;
    _spawnTime = SpawnInterval;
    Spawn();
}

void SpawnItem::Spawn() {
    if (engine::GameObject* current = _currentItem.Get()) engine::Destroy(*current);
    _currentItem = nullptr;
    if (!Item) {
        engine::Debug::LogWarning(NoItemWarning);
        return;
    }
    const engine::Transform& t = GetTransform();
    _currentItem = Item->Instantiate(t.Position(), t.Rotation());
}

} // namespace Gulfway
