// The analytics report of a win carries that run's total (after its pay-out), run after run;
// a loss reports what the total text holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/UI.h"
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
