// HoleRunStats: what a hole run has caught, shown on the HUD and the succeed screen: the
// swallowed count (in-game score and the succeed screen's big number), the coins banked this
// run (the succeed screen's coin panel, also the score reported to analytics) and the balance.
// A win earns stars by the share of the level's obstacles swallowed ("71 of 90"); the level's
// obstacles are counted when the run starts, from the sets laid out (bombs are not among them).
#pragma once

#include "content/common/LevelStars.h"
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
    engine::Ref<engine::Text> txtOf;             ///< "OF N SWALLOWED" under the big number
    engine::Ref<content::LevelStars> stars;

    int swallowed = 0;      ///< catches this run
    int runCoins = 0;       ///< coins banked this run
    int levelObstacles = 0; ///< what the level laid out to swallow (bombs aside)

    void OnObstacleHit();
    void OnCoinCountChanged();
    void OnGamePreReset();
    void OnGameStart();
    void OnGameSucceed();

    void Awake() override;
    void OnDestroy() override;

private:
    void Show();
    /// The obstacles of the sets laid out now: each set's listed obstacles but its bombs, and
    /// the loose ones it holds.
    [[nodiscard]] static int CountLevelObstacles();
    int _balanceAtStart = 0;
};

} // namespace content::hole
