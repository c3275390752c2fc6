// The analytics report of a win carries that run's total (after its pay-out), run after run;
// a loss reports what the total text holds; the win panel says how the pay-out was made and the
// HUD counter counts it in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/runner/levels/LevelSource.h"
#include "game/common/UI.h"
#include "game/flow/CoinManager.h"
#include "game/flow/GameManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "tests/game/level/RunnerTestKit.h"

using namespace engine;
using namespace runnertest;

namespace {

std::vector<double> FinishedScores(const engine::RecordingAnalyticsSink& record) {
    std::vector<double> scores;
    for (const auto& e : record.Events())
        if (e.name == AnalyticsService::GameFinishedEvent)
            if (const auto* v = e.Find("score"); v && std::holds_alternative<double>(*v))
                scores.push_back(std::get<double>(*v));
    return scores;
}

} // namespace

class WinReport : public gametest::GameFixture {};

TEST_F(WinReport, EachWinReportsItsOwnTotal) {
    const std::string far(30, '.');
    // Coins on the way: the balance, and so the total, grows from run to run.
    auto first = gametest::LevelFromRows({far, "..cco...F" + std::string(21, '.'), far, far});
    auto second = gametest::LevelFromRows({far, "..ccoo..F" + std::string(21, '.'), far, far});
    LoadRunner({first, second});
    std::vector<double> totals;
    for (int run = 0; run < 2; ++run) {
        Frames(3);
        Tap();
        ASSERT_GT(driver.RunUntil([] { return GameManager::isGameSucceed; }, 60 * 40), 0) << "run " << run;
        totals.push_back(std::stod(UI::In()->txtTotalScore->GetText()));
        Frames(120);
        Tap(); // on to the next level
    }
    EXPECT_EQ(FinishedScores(services->analyticsRecord), totals);
    EXPECT_NE(totals[0], totals[1]);
}

TEST_F(WinReport, ThePanelSaysHowThePayOutWasMadeAndTheCounterCountsItInEvenWhenCutShort) {
    // A tall tower and one weak wall: the gun scores hits, the tower survives, the finish pays.
    auto parsed = content::runner::ParseLevelSource("..................................\n"
                                                    ".cccccccccc.........1..........F..\n"
                                                    "..................................\n"
                                                    "..................................\n",
                                                    "a wall to shoot");
    ASSERT_TRUE(parsed.Ok());
    const std::shared_ptr<const engine::Texture> level = parsed.Value();
    LoadRunner({level, level});
    for (const bool waitForTheCount : {true, false}) {
        SCOPED_TRACE(waitForTheCount ? "counted in" : "tapped on mid-count");
        Frames(3);
        const int before = Gulfway::CoinManager::GetCoinsCount();
        Tap();
        ASSERT_GT(driver.RunUntil([] { return GameManager::isGameSucceed; }, 60 * 40), 0);
        UI& ui = *UI::In();
        const int hits = std::stoi(ui.txtScore->GetText());
        ASSERT_GT(hits, 0) << "the wall was shot at";
        const std::string multiplier = ui.successMultiplierText->GetText(); // "1X"
        const int n = std::stoi(multiplier);
        EXPECT_EQ(ui.successPayoutText->GetText(), std::to_string(hits) +
                                                       (hits == 1 ? " HIT x " : " HITS x ") + multiplier +
                                                       " = " + std::to_string(hits * n) + " COINS");
        const int balance = Gulfway::CoinManager::GetCoinsCount();
        EXPECT_EQ(balance, before + hits * n);
        const int shownAtTheWin = std::stoi(ui.txtCoinAmount->GetText());
        EXPECT_LT(shownAtTheWin, balance) << "the counter has not jumped to the new balance";
        Frames(60 * 3 + 30); // the coin panel is in at 3.4 s; the count is half way
        const int midCount = std::stoi(ui.txtCoinAmount->GetText());
        EXPECT_GE(midCount, shownAtTheWin);
        EXPECT_LE(midCount, balance);
        if (waitForTheCount) {
            Frames(90);
            EXPECT_EQ(ui.txtCoinAmount->GetText(), std::to_string(balance));
        }
        Tap(); // on to the next level, whatever the count
        Frames(90);
        EXPECT_EQ(ui.txtCoinAmount->GetText(), std::to_string(balance)) << "a reset shows the balance";
    }
}
