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

namespace content {

/// The outcome of a run the R key ended.
inline constexpr const char* ResetOutcome = "reset";

struct RunRecord {
    int level = 0;
    std::string outcome; ///< "failed", "succeeded", "reset", or "running" for a run cut short (RunOutcome)
    double score = 0;    ///< the score the game reported for the run (analytics)
    int hits = 0;        ///< the run's own score: wall blocks hit (the HUD score)
    int total = 0;       ///< the total shown after a win (coins of the run plus hits times the multiplier)
    std::string multiplier;
    int coins = 0; ///< the balance when the run ended
    int startFrame = 0;
    int endFrame = 0;
    int objects = 0;      ///< scene objects alive when the run started (flat from run to run: nothing leaks)
    int finishFrames = 0; ///< frames from the first finish block entered to the run's end (0: none entered)

    [[nodiscard]] bool Won() const { return outcome == PhaseName(GamePhase::Succeeded); }
    [[nodiscard]] bool Lost() const { return outcome == PhaseName(GamePhase::Failed); }
    [[nodiscard]] bool Going() const { return outcome == PhaseName(GamePhase::Running); }

    template <class Json>
    void JsonFields(Json& json) {
        json.Field("level", level);
        json.Field("outcome", outcome);
        json.Field("score", score);
        json.Field("hits", hits);
        json.Field("total", total);
        json.Field("multiplier", multiplier);
        json.Field("coins", coins);
        json.Field("startFrame", startFrame);
        json.Field("endFrame", endFrame);
        json.Field("objects", objects);
        json.Field("finishFrames", finishFrames);
    }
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
