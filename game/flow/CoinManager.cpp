#include "game/flow/CoinManager.h"

#include "framework/Events.h"
#include "game/flow/LevelsManager.h"
#include "platform/storage/PlayerPrefs.h"

using Torvane::Events;

namespace Gulfway {

int CoinManager::GetCoinsCount() {
    return engine::PlayerPrefs::GetInt(CoinKey, 0);
}

void CoinManager::ChangeCoinsCount(int coins) {
    engine::PlayerPrefs::SetInt(CoinKey, GetCoinsCount() + coins);
    Events::CoinCountChanged.Call();
}

int CoinManager::GetLevelReward() {
    return (LevelsManager::GetCurrentLevelIndex() + 1) * reward;
}

void CoinManager::Awake() {
    reward = coinsReward;
    Events::LevelFinished += {this, &CoinManager::OnLevelFinished};
    engine::PlayerPrefs::SetInt(CoinKey, 0);
}

void CoinManager::OnDestroy() {
    Events::LevelFinished -= {this, &CoinManager::OnLevelFinished};
}

} // namespace Gulfway
