// Report: the final state of a headless run as one JSON object (--report FILE): the phase,
// the stored and wrapped level, the coins, the HUD texts, the tower, the runs, the log lines,
// the analytics reports, and the sounds played and the music started, in order.
#pragma once

#include <string>
#include <vector>

#include "app/CourseReport.h"
#include "app/FrameTimes.h"
#include "app/HoleReport.h"
#include "app/RunTracker.h"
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
    std::vector<RunRecord> runs;
    std::vector<std::string> log;
    std::vector<ReportAnalytics> analytics;
    std::vector<std::string> sounds;
    std::vector<std::string> music; ///< the tracks started, in order
    CourseReport course;
    /// The game's own frame time: the frame without waiting for the frame cap (in a window, with
    /// presenting it, where a software driver does the drawing)
    FrameTimesReport frameTimes;
    HoleReport hole;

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
        json.Field("runs", runs);
        json.Field("log", log);
        json.Field("analytics", analytics);
        json.Field("sounds", sounds);
        json.Field("music", music);
        json.Field("course", course);
        json.Field("frameTimes", frameTimes);
        json.Field("hole", hole);
    }
};

/// Reads the current runtime's game state into a report.
[[nodiscard]] Report BuildReport(int frames, const RunTracker& runs,
                                 const std::vector<engine::LogEntry>& log);
/// The number of tower cubes shown (direct children of the tower root with an enabled renderer).
[[nodiscard]] int VisibleTowerCubes();

} // namespace stackrun
