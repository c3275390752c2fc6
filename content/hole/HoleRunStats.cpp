/*
 * Keeps a run's figures by listening to game events and puts them on screen. The events for a
 * catch, a coin change, a reset and a start each change their fields and then repaint through
 * Show; the win event only reads them, for the caption and the stars. The reset has to come before
 * a run's catches and coins, as it zeroes the counts and takes the balance that run coins are
 * measured from.
 */
#include "content/hole/HoleRunStats.h"

#include <algorithm>
#include <string>

#include "framework/Events.h"
#include "game/flow/CoinManager.h"
#include "game/flow/LevelsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "template/obstacles/NonPoolableObstacle.h"
#include "template/obstacles/ObstaclesHolder.h"

using Torvane::Events;

namespace content::hole {

void HoleRunStats::Awake() {
    Events::ObstacleHitLayerChanger += {this, &HoleRunStats::OnObstacleHit};
    Events::CoinCountChanged += {this, &HoleRunStats::OnCoinCountChanged};
    Events::GamePreReset += {this, &HoleRunStats::OnGamePreReset};
    Events::GameStart += {this, &HoleRunStats::OnGameStart};
    Events::GameSucceed += {this, &HoleRunStats::OnGameSucceed};
    Show();
}

void HoleRunStats::OnDestroy() {
    // Takes off the same pairs that Awake put on; one left behind would still point at this
    // component after it is destroyed.
    Events::ObstacleHitLayerChanger -= {this, &HoleRunStats::OnObstacleHit};
    Events::CoinCountChanged -= {this, &HoleRunStats::OnCoinCountChanged};
    Events::GamePreReset -= {this, &HoleRunStats::OnGamePreReset};
    Events::GameStart -= {this, &HoleRunStats::OnGameStart};
    Events::GameSucceed -= {this, &HoleRunStats::OnGameSucceed};
}

void HoleRunStats::OnObstacleHit() {
    ++swallowed;
    Show();
}

void HoleRunStats::OnCoinCountChanged() {
    // Worked out from the balance, not added up, so a repeated event counts nothing twice: 120 at
    // the reset and 135 now gives 15.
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
    levelObstacles = CountLevelObstacles();
    Show();
}

void HoleRunStats::OnGameSucceed() {
    // Copied so the caption function below holds its own total; 93 catches of 90 are cut to 90.
    const int of = levelObstacles;
    const int got = std::min(swallowed, of); // a catch that bounced out and fell in again counts once
    if (txtOf) txtOf->SetText("OF " + std::to_string(of) + " SWALLOWED");
    if (content::LevelStars* award = stars.Get())
        award->Award("hole.level" + std::to_string(Gulfway::LevelsManager::GetCurrentLevelIndex() + 1),
                     content::StarsForShare(got, of), got,
                     [of](int best) { return std::to_string(best) + " OF " + std::to_string(of); });
}

namespace {

// Adds up the node and its children: a set listing 10 cubes and 2 bombs gives 10, and a loose
// crate gives 1.
int CountUnder(const engine::Transform& t) {
    int n = 0;
    const engine::GameObject& go = t.GetGameObject();
    if (const auto* set = go.GetComponent<Gulfway::ObstaclesHolder>())
        n += static_cast<int>(
            std::count_if(set->obstacleTypes.begin(), set->obstacleTypes.end(),
                          [](Gulfway::ObstacleType type) { return type != Gulfway::ObstacleType::Black; }));
    if (go.GetComponent<Gulfway::NonPoolableObstacle>()) ++n;
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        n += CountUnder(t.GetChild(i));
    return n;
}

} // namespace

int HoleRunStats::CountLevelObstacles() {
    int n = 0;
    // Only the roots are asked whether they are active; CountUnder then counts what hangs below
    // them.
    for (const engine::GameObject* root : engine::Runtime::Current().Roots())
        if (root && root->ActiveInHierarchy()) n += CountUnder(root->GetTransform());
    return n;
}

void HoleRunStats::Show() {
    const std::string count = std::to_string(swallowed);
    if (txtScore) txtScore->SetText(count);
    if (txtSwallowed) txtSwallowed->SetText(count);
    if (txtRunCoins) txtRunCoins->SetText(std::to_string(runCoins));
    if (txtCoinAmount) txtCoinAmount->SetText(std::to_string(Gulfway::CoinManager::GetCoinsCount()));
}

} // namespace content::hole
