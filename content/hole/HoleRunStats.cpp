/*
 * Keeps the figures of one run and rewrites the texts when an event arrives. Handlers change the
 * state first and then call Show, the only place that writes text. Run coins are not summed but
 * taken as the balance now minus the balance at the last pre-reset.
 */
#include "content/hole/HoleRunStats.h"

#include <string>

#include "framework/Events.h"
#include "game/flow/CoinManager.h"

using Torvane::Events;

namespace content::hole {

void HoleRunStats::Awake() {
    Events::ObstacleHitLayerChanger += {this, &HoleRunStats::OnObstacleHit};
    Events::CoinCountChanged += {this, &HoleRunStats::OnCoinCountChanged};
    Events::GamePreReset += {this, &HoleRunStats::OnGamePreReset};
    Events::GameStart += {this, &HoleRunStats::OnGameStart};
    Show();
}

// Removes the same four handlers that Awake added, so no event calls a destroyed component.
void HoleRunStats::OnDestroy() {
    Events::ObstacleHitLayerChanger -= {this, &HoleRunStats::OnObstacleHit};
    Events::CoinCountChanged -= {this, &HoleRunStats::OnCoinCountChanged};
    Events::GamePreReset -= {this, &HoleRunStats::OnGamePreReset};
    Events::GameStart -= {this, &HoleRunStats::OnGameStart};
}

void HoleRunStats::OnObstacleHit() {
    ++swallowed;
    Show();
}

void HoleRunStats::OnCoinCountChanged() {
    // A balance of 40 at the reset and 60 now gives 20.
    runCoins = Gulfway::CoinManager::GetCoinsCount() - _balanceAtStart;
    Show();
}

void HoleRunStats::OnGamePreReset() {
    swallowed = 0;
    runCoins = 0;
    _balanceAtStart = Gulfway::CoinManager::GetCoinsCount();
    Show();
}

// The player writes "0" into the score when a run starts; catches before the tap still count.
void HoleRunStats::OnGameStart() {
    Show();
}

void HoleRunStats::Show() {
    const std::string count = std::to_string(swallowed);
    // The scene assigns the texts after adding the component, so each is tested before use.
    if (txtScore) txtScore->SetText(count);
    if (txtSwallowed) txtSwallowed->SetText(count);
    if (txtRunCoins) txtRunCoins->SetText(std::to_string(runCoins));
    if (txtCoinAmount) txtCoinAmount->SetText(std::to_string(Gulfway::CoinManager::GetCoinsCount()));
}

} // namespace content::hole
