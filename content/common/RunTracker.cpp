/*
 * Turns the game's phase changes into a list of run records. Observe compares the current phase
 * with the one from its last call: going from Ready to Running opens a record, and a failure, a
 * success or a return to Ready closes it. At a failure or success it also collects the reported
 * score, coins, hits and stars. Calls must come once per frame and in order, since frame numbers
 * and the finish-block count are compared between them.
 */
#include "content/common/RunTracker.h"

#include <algorithm>
#include <cstdlib>

#include "content/common/LevelStars.h"
#include "game/common/UI.h"
#include "game/flow/CoinManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelsManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/RecordingAnalyticsSink.h"
#include "platform/app/EngineServices.h"
#include "platform/core/Runtime.h"

namespace content {
namespace {

// The score of the newest game-finished report, if one came since the last look.
bool LatestFinishedScore(std::size_t& seen, double& score) {
    auto* analytics = engine::Runtime::Current().GetService<engine::AnalyticsService>();
    auto* services = engine::Runtime::Current().GetService<engine::EngineServices>();
    if (!analytics || !services) return false;
    // The cursor moves past each event it reads, so no report is used for two runs. When several
    // are new the last one wins; when none is, the score keeps its value.
    const auto& events = services->analyticsRecord.Events();
    bool found = false;
    for (; seen < events.size(); ++seen) {
        const auto& e = events[seen];
        if (e.name != engine::AnalyticsService::GameFinishedEvent) continue;
        if (const auto* v = e.Find("score"); v && std::holds_alternative<double>(*v)) {
            score = std::get<double>(*v);
            found = true;
        }
    }
    return found;
}

} // namespace

std::uint32_t RunTracker::FinishBlocksEntered() {
    if (!_enabler)
        if (engine::GameObject* collector = _collector.Get())
            _enabler = collector->GetComponent<CubeEnabler>();
    const CubeEnabler* enabler = _enabler.Get();
    return enabler ? enabler->FinishBlocksEntered() : 0;
}

void RunTracker::EndRun(RunRecord& run, int frame) {
    run.endFrame = frame;
    // Entering the finish at frame 300 and ending at 420 gives 120; without a finish block the
    // marker is still -1 and the result is 0.
    run.finishFrames = _finishFrame >= 0 ? frame - _finishFrame : 0;
}

void RunTracker::Observe(int frame) {
    const GamePhase phase = GameManager::Phase();
    // Comes before the early return and tests the previous call's phase, so it works on frames
    // without a phase change and on the very frame that ends the run.
    if (_phase == GamePhase::Running && _finishFrame < 0 && FinishBlocksEntered() != _finishBlocksAtStart)
        _finishFrame = frame;
    if (phase == _phase) return;
    if (phase == GamePhase::Running && _phase == GamePhase::Ready) {
        RunRecord run;
        run.level = Gulfway::LevelsManager::GetCurrentLevelIndex() + 1;
        run.outcome = PhaseName(GamePhase::Running);
        run.startFrame = frame;
        run.objects = static_cast<int>(engine::Runtime::Current().ObjectCount());
        _runs.push_back(run);
        // The count is not reset here between runs, so its value at the start serves as the
        // baseline.
        _finishBlocksAtStart = FinishBlocksEntered();
        _finishFrame = -1;
    } else if ((phase == GamePhase::Failed || phase == GamePhase::Succeeded) && !_runs.empty() &&
               _runs.back().Going()) {
        RunRecord& run = _runs.back();
        run.outcome = PhaseName(phase);
        EndRun(run, frame);
        LatestFinishedScore(_analyticsSeen, run.score);
        ReadRunFigures(run);
        if (const LevelStars* stars = LevelStars::Instance(); stars && phase == GamePhase::Succeeded)
            run.stars = stars->Stars();
        if (UI* ui = UI::In()) {
            if (phase == GamePhase::Succeeded) {
                if (ui->successMultiplierText) run.multiplier = ui->successMultiplierText->GetText();
                if (ui->txtTotalScore) run.total = std::atoi(ui->txtTotalScore->GetText().c_str());
            }
        }
    } else if (phase == GamePhase::Ready && !_runs.empty() && _runs.back().Going()) {
        // A reset (the R key) ended the run without an outcome.
        _runs.back().outcome = ResetOutcome;
        // Besides the outcome only the frames are filled in; score, coins and hits keep their
        // defaults.
        EndRun(_runs.back(), frame);
    }
    _phase = phase;
}

void RunTracker::Finish(int frame) {
    if (_runs.empty() || !_runs.back().Going()) return;
    // The outcome stays "running", so Completed leaves this run out.
    EndRun(_runs.back(), frame);
    ReadRunFigures(_runs.back()); // a run cut short shows how far it got
}

void RunTracker::ReadRunFigures(RunRecord& run) {
    run.coins = Gulfway::CoinManager::GetCoinsCount();
    if (UI* ui = UI::In(); ui && ui->txtScore) run.hits = std::atoi(ui->txtScore->GetText().c_str());
}

std::size_t RunTracker::Completed() const {
    return static_cast<std::size_t>(
        std::count_if(_runs.begin(), _runs.end(), [](const RunRecord& r) { return r.Won() || r.Lost(); }));
}

} // namespace content
