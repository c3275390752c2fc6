// RunTracker: watches the game's phase after every frame and keeps one record per run
// (level number, outcome, the score reported, the multiplier and coins at its end, and how
// long its finish took).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/common/Names.h"
#include "game/flow/GameManager.h"
#include "game/stack/CubeEnabler.h"
#include "platform/core/NamedObject.h"
#include "platform/core/Ref.h"
#include "platform/storage/JsonRecord.h"

namespace content {

/// The outcome of a run the R key ended.
inline constexpr const char* ResetOutcome = "reset";

#define RUN_RECORD_FIELDS(FIELD)                                                                             \
    FIELD(int, level, 0)                                                                                     \
    /* "failed", "succeeded", "reset", or "running" for a run cut short (RunOutcome) */                      \
    FIELD(std::string, outcome, {})                                                                          \
    FIELD(double, score, 0) /* the score the game reported for the run (analytics) */                        \
    FIELD(int, hits, 0)     /* the run's own score: wall blocks hit (the HUD score) */                       \
    /* the total shown after a win (coins of the run plus hits times the multiplier) */                      \
    FIELD(int, total, 0)                                                                                     \
    FIELD(std::string, multiplier, {})                                                                       \
    FIELD(int, coins, 0) /* the balance when the run ended */                                                \
    FIELD(int, startFrame, 0)                                                                                \
    FIELD(int, endFrame, 0)                                                                                  \
    /* scene objects alive when the run started (flat from run to run: nothing leaks) */                     \
    FIELD(int, objects, 0)                                                                                   \
    FIELD(int, finishFrames, 0) /* frames from the first finish block entered to the run's end (0: none) */  \
    FIELD(int, stars, 0)        /* 1-3 for a win (the scene's stars; 0 where it gives none), 0 otherwise */

struct RunRecord {
    ENGINE_JSON_RECORD(RUN_RECORD_FIELDS)

    [[nodiscard]] bool Won() const { return outcome == PhaseName(GamePhase::Succeeded); }
    [[nodiscard]] bool Lost() const { return outcome == PhaseName(GamePhase::Failed); }
    [[nodiscard]] bool Going() const { return outcome == PhaseName(GamePhase::Running); }
};

class RunTracker {
public:
    /// Call after each frame with the frame's index (0 = the first frame after the load).
    void Observe(int frame);
    /// Closes a run still under way (at the end of the program).
    void Finish(int frame);
    [[nodiscard]] const std::vector<RunRecord>& Runs() const { return _runs; }
    [[nodiscard]] std::size_t Completed() const;

private:
    /// The balance and the run's hits, as the HUD shows them now.
    static void ReadRunFigures(RunRecord& run);
    /// Finish blocks the runner's collector has entered so far (0 in a scene without one).
    [[nodiscard]] std::uint32_t FinishBlocksEntered();
    void EndRun(RunRecord& run, int frame);

    std::vector<RunRecord> _runs;
    GamePhase _phase = GamePhase::Ready;
    std::size_t _analyticsSeen = 0;
    engine::NamedObject _collector{names::Collector};
    engine::Ref<CubeEnabler> _enabler;
    std::uint32_t _finishBlocksAtStart = 0;
    int _finishFrame = -1; // the frame the run entered its first finish block
};

} // namespace content
