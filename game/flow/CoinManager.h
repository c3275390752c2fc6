// CoinManager: the coin balance in the settings store under "Coins" (0 when absent). It
// accumulates across runs and application starts; every change raises CoinCountChanged.
#pragma once

#include <string_view>

#include "game/common/Names.h"
#include "platform/core/Component.h"

namespace Gulfway {

class CoinManager : public engine::Component {
public:
    int coinsReward = 3000; ///< set in the scene; copied into `reward` when created
    static inline int reward = 0;
    static constexpr std::string_view CoinKey = keys::Coins;

    [[nodiscard]] static int GetCoinsCount();
    [[nodiscard]] static bool IsCoinsEnough(int coins) { return GetCoinsCount() >= coins; }
    /// Stores the balance plus `coins` (which may be negative), then raises CoinCountChanged.
    static void ChangeCoinsCount(int coins);
    static void IncreaseCoinsCount(int coins) { ChangeCoinsCount(coins); }
    static void DecreaseCoinsCount(int coins) { ChangeCoinsCount(-coins); }
    [[nodiscard]] static int GetLevelReward();

    void Awake() override;
    void OnDestroy() override;
    void OnLevelFinished() {}
};

} // namespace Gulfway
