// Report: the final state of a headless run as one JSON object (--report FILE): the phase,
// the stored and wrapped level, the coins, the HUD texts, the tower, the runs, the log lines,
// the analytics reports, and the sounds played and the music started, in order.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "app/FrameTimes.h"
#include "content/common/RunTracker.h"
#include "content/common/SceneModule.h"
#include "platform/core/Debug.h"
#include "platform/storage/JsonRecord.h"

namespace stackrun {

#define REPORT_TEXTS_FIELDS(FIELD)                                                                           \
    FIELD(std::string, txtScore, {})                                                                         \
    FIELD(std::string, txtCoinAmount, {})                                                                    \
    FIELD(std::string, txtTotalScore, {})                                                                    \
    FIELD(std::string, successMultiplierText, {})

struct ReportTexts {
    ENGINE_JSON_RECORD(REPORT_TEXTS_FIELDS)
};

#define REPORT_ANALYTICS_FIELDS(FIELD)                                                                       \
    FIELD(std::string, event, {})                                                                            \
    FIELD(std::string, level, {}) /* game started */                                                         \
    FIELD(bool, won, false)       /* game finished */                                                        \
    FIELD(double, score, 0)       /* game finished */

struct ReportAnalytics {
    ENGINE_JSON_RECORD(REPORT_ANALYTICS_FIELDS)
};

using RunRecords = std::vector<content::RunRecord>;
using Strings = std::vector<std::string>;
using AnalyticsReports = std::vector<ReportAnalytics>;

#define REPORT_FIELDS(FIELD)                                                                                 \
    FIELD(int, frames, 0)                                                                                    \
    FIELD(std::string, phase, {})                                                                            \
    FIELD(int, storedLevel, 0)                                                                               \
    FIELD(int, currentLevelIndex, 0)                                                                         \
    FIELD(int, coins, 0)                                                                                     \
    FIELD(ReportTexts, texts, {})                                                                            \
    FIELD(int, towerVisible, 0)                                                                              \
    FIELD(float, towerRootLocalY, 0)                                                                         \
    FIELD(float, playerZ, 0)                                                                                 \
    FIELD(int, objects, 0) /* scene objects alive at the end */                                              \
    /* frames in which the runner's head was outside the picture or under a HUD element */                   \
    FIELD(int, runnerOffScreenFrames, 0)                                                                     \
    /* pairs of shown UI elements that overlapped on a sampled frame ("a/path & b/path") */                  \
    FIELD(Strings, uiOverlaps, {})                                                                           \
    FIELD(RunRecords, runs, {})                                                                              \
    FIELD(Strings, log, {})                                                                                  \
    FIELD(AnalyticsReports, analytics, {})                                                                   \
    FIELD(Strings, sounds, {})                                                                               \
    FIELD(Strings, music, {}) /* the tracks started, in order */                                             \
    /* the game's own frame time: the frame without waiting for the frame cap (in a window, with */          \
    /* presenting it, where a software driver does the drawing) */                                           \
    FIELD(FrameTimesReport, frameTimes, {})

struct Report {
    ENGINE_JSON_MEMBERS(REPORT_FIELDS)
    /// The scene modules whose records follow, each under its own name (written, not read: a
    /// reader takes the record it knows with ReadRecord).
    std::vector<const content::SceneModule*> records;

    template <class Json>
    void JsonFields(Json& json) {
        ENGINE_JSON_FIELDS(REPORT_FIELDS)
        if constexpr (std::is_same_v<Json, engine::JsonWriter>)
            for (const content::SceneModule* module : records)
                module->writeRecord(json);
    }
};

/// Reads the current runtime's game state into a report.
[[nodiscard]] Report BuildReport(int frames, const content::RunTracker& runs,
                                 const std::vector<engine::LogEntry>& log);

} // namespace stackrun
