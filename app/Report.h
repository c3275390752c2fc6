// Report: the final state of a headless run as one JSON object (--report FILE): the phase,
// the stored and wrapped level, the coins, the HUD texts, the tower, the runs, the log lines,
// the analytics reports and the sounds played, in order.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "app/FrameTimes.h"
#include "content/common/RunTracker.h"
#include "content/common/SceneModule.h"
#include "platform/core/Debug.h"

namespace stackrun {

struct ReportTexts {
    std::string txtScore, txtCoinAmount, txtTotalScore, successMultiplierText;
    template <class Json>
    void JsonFields(Json& json) {
        json.Field("txtScore", txtScore);
        json.Field("txtCoinAmount", txtCoinAmount);
        json.Field("txtTotalScore", txtTotalScore);
        json.Field("successMultiplierText", successMultiplierText);
    }
};

struct ReportAnalytics {
    std::string event;
    std::string level; ///< game started
    bool won = false;  ///< game finished
    double score = 0;  ///< game finished
    template <class Json>
    void JsonFields(Json& json) {
        json.Field("event", event);
        json.Field("level", level);
        json.Field("won", won);
        json.Field("score", score);
    }
};

struct Report {
    int frames = 0;
    std::string phase;
    int storedLevel = 0;
    int currentLevelIndex = 0;
    int coins = 0;
    ReportTexts texts;
    int towerVisible = 0;
    float towerRootLocalY = 0;
    float playerZ = 0;
    int objects = 0; ///< scene objects alive at the end
    /// Frames in which the runner's head was outside the picture or under a HUD element.
    int runnerOffScreenFrames = 0;
    std::vector<content::RunRecord> runs;
    std::vector<std::string> log;
    std::vector<ReportAnalytics> analytics;
    std::vector<std::string> sounds;
    /// The game's own frame time: the frame without waiting for the frame cap (in a window, with
    /// presenting it, where a software driver does the drawing)
    FrameTimesReport frameTimes;
    /// The scene modules whose records follow, each under its own name (written, not read: a
    /// reader takes the record it knows with ReadRecord).
    std::vector<const content::SceneModule*> records;

    template <class Json>
    void JsonFields(Json& json) {
        json.Field("frames", frames);
        json.Field("phase", phase);
        json.Field("storedLevel", storedLevel);
        json.Field("currentLevelIndex", currentLevelIndex);
        json.Field("coins", coins);
        json.Field("texts", texts);
        json.Field("towerVisible", towerVisible);
        json.Field("towerRootLocalY", towerRootLocalY);
        json.Field("playerZ", playerZ);
        json.Field("objects", objects);
        json.Field("runnerOffScreenFrames", runnerOffScreenFrames);
        json.Field("runs", runs);
        json.Field("log", log);
        json.Field("analytics", analytics);
        json.Field("sounds", sounds);
        json.Field("frameTimes", frameTimes);
        if constexpr (std::is_same_v<Json, engine::JsonWriter>)
            for (const content::SceneModule* module : records)
                module->writeRecord(json);
    }
};

/// Reads the current runtime's game state into a report.
[[nodiscard]] Report BuildReport(int frames, const content::RunTracker& runs,
                                 const std::vector<engine::LogEntry>& log);

} // namespace stackrun
