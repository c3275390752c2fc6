// RunTracker: watches the game's phase after every frame and keeps one record per run
// (level number, outcome, the score reported, the multiplier and coins at its end).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/GameManager.h"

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
    int objects = 0; ///< scene objects alive when the run started (flat from run to run: nothing leaks)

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

    std::vector<RunRecord> _runs;
    GamePhase _phase = GamePhase::Ready;
    std::size_t _analyticsSeen = 0;
};

} // namespace content
