#include "game/flow/CoinManager.h"

#include <algorithm>
#include <limits>

#include "framework/Events.h"
#include "game/flow/LevelsManager.h"
#include "platform/storage/PlayerPrefs.h"

using Torvane::Events;

namespace Gulfway {

int CoinManager::GetCoinsCount() {
    return engine::PlayerPrefs::GetInt(CoinKey, 0);
}

void CoinManager::ChangeCoinsCount(int coins) {
    // Saturates: a stored balance near the integer limits must not wrap around.
    const long long sum = static_cast<long long>(GetCoinsCount()) + coins;
    engine::PlayerPrefs::SetInt(CoinKey,
                                static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                                       std::numeric_limits<int>::max())));
    // Raised after the store is written, so a handler that reads the balance gets the new one.
    Events::CoinCountChanged.Call();
}

int CoinManager::GetLevelReward() {
    // The index counts from 0: index 4 with a reward of 3000 gives 15000. Widening before the
    // multiplication lets the clamp see the true product.
    const long long product = (static_cast<long long>(LevelsManager::GetCurrentLevelIndex()) + 1) * reward;
    return static_cast<int>(
        std::clamp<long long>(product, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void CoinManager::Awake() {
    reward = coinsReward;
    Events::LevelFinished += {this, &CoinManager::OnLevelFinished};
    // The stored balance is the player's: a launch keeps it (coins earned over many sessions
    // buy the store's skins); only a store without the key starts at 0.
}

void CoinManager::OnDestroy() {
    Events::LevelFinished -= {this, &CoinManager::OnLevelFinished};
}

} // namespace Gulfway
