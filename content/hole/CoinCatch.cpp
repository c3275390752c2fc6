/*
 * Banks the coin on its first contact with the hole's layer; the flag is set before the count
 * changes and holds until OnEnable clears it.
 */
#include "content/hole/CoinCatch.h"

#include "game/audio/SoundManager.h"
#include "game/flow/CoinManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "template/obstacles/GameLayers.h"

namespace content::hole {

void CoinCatch::OnTriggerEnter(engine::Collider& other) {
    if (_banked || other.GetGameObject().Layer() != Gulfway::GameLayers::HoleLayerChanger) return;
    _banked = true;
    Gulfway::CoinManager::IncreaseCoinsCount(CoinValue);
    // The coins count even when no sound manager exists.
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayCoinSound();
}

} // namespace content::hole
