// HoleRunStats: what a hole run has caught, shown on the HUD and the succeed screen: the
// swallowed count (in-game score and the succeed screen's big number), the coins banked this
// run (the succeed screen's coin panel, also the score reported to analytics) and the balance.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace content::hole {

class HoleRunStats : public engine::Component {
public:
    engine::Ref<engine::RichText> txtScore;      ///< swallowed so far, during the run
    engine::Ref<engine::RichText> txtSwallowed;  ///< the succeed screen's big number
    engine::Ref<engine::RichText> txtRunCoins;   ///< coins banked this run
    engine::Ref<engine::RichText> txtCoinAmount; ///< the balance, always shown

    int swallowed = 0; ///< catches this run
    int runCoins = 0;  ///< coins banked this run

    void OnObstacleHit();
    void OnCoinCountChanged();
    void OnGamePreReset();
    void OnGameStart();

    void Awake() override;
    void OnDestroy() override;

private:
    void Show();
    int _balanceAtStart = 0;
};

} // namespace content::hole
