// Analytics: the two game reports, stamped and delivered to every sink; the JSON-lines outbox.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/analytics/Analytics.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/JsonLinesAnalyticsSink.h"
#include "platform/analytics/RecordingAnalyticsSink.h"
#include "platform/storage/JsonUtility.h"
#include "tests/platform/storage/TempFolder.h"
#include "tests/platform/support/CountedNew.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Sends the game-started and game-finished reports through an AnalyticsService and checks what its
// sinks receive. The static Analytics calls reach the service that exists at the time, and are
// dropped when there is none. The recording sink keeps events in memory, where names, properties
// and stamps can be compared directly. The JSON-lines sink writes a file, which the tests read
// back with the helpers here, turning each line into a struct through JsonUtility. Its tests also
// cover a second service appending to the same file and a folder that cannot be written at first.
struct Line {
    std::string time, session, event;
    // Holds the properties of both reports: a start has level, a finish has won and score.
    struct Properties {
        std::string level;
        bool won = false;
        double score = -1;
        template <class Json>
        void JsonFields(Json& json) {
            json.Field("level", level);
            json.Field("won", won);
            json.Field("score", score);
        }
    } properties;
    template <class Json>
    void JsonFields(Json& json) {
        json.Field("time", time);
        json.Field("session", session);
        json.Field("event", event);
        json.Field("properties", properties);
    }
};

// Returns the file's lines in order, or an empty list if it cannot be opened.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

} // namespace

class AnalyticsTest : public EngineTest {};

TEST_F(AnalyticsTest, GameReportsReachEverySinkStampedWithTimeAndSession) {
    AnalyticsService service(runtime);
    auto& first = service.AddSink<RecordingAnalyticsSink>();
    auto& second = service.AddSink<RecordingAnalyticsSink>();
    Analytics::GameStarted("1");
    Analytics::GameFinished(true, 125.5);
    ASSERT_EQ(first.Events().size(), 2u);
    EXPECT_EQ(second.Events().size(), 2u);
    const AnalyticsEvent& started = first.Events()[0];
    EXPECT_EQ(started.name, "game_started");
    EXPECT_EQ(std::get<std::string>(*started.Find("level")), "1");
    const AnalyticsEvent& finished = first.Events()[1];
    EXPECT_EQ(finished.name, "game_finished");
    EXPECT_EQ(std::get<bool>(*finished.Find("won")), true);
    EXPECT_EQ(std::get<double>(*finished.Find("score")), 125.5);
    // Just won and score: the level belongs to the start report and is not repeated.
    EXPECT_EQ(finished.properties.size(), 2u);
    EXPECT_EQ(started.session, service.SessionId());
    EXPECT_EQ(service.SessionId().size(), 32u);
    // The second service is a temporary that lives only for this expression.
    EXPECT_NE(AnalyticsService(runtime).SessionId(), service.SessionId())
        << "each service draws its own session";
    // The time itself depends on the clock, so only the length, 24 characters, and the closing Z
    // are compared.
    EXPECT_EQ(started.timestamp.size(), std::string("2025-01-01T12:00:00.123Z").size());
    EXPECT_EQ(started.timestamp.back(), 'Z');
}

TEST_F(AnalyticsTest, GameReportsAllocateNothingOnceBuiltAndTheRecordKeepsEveryOne) {
    AnalyticsService service(runtime);
    auto& record = service.AddSink<RecordingAnalyticsSink>();
    // Each run sends two reports, so this many runs use up the slots made in advance without going
    // past them.
    constexpr std::size_t kRuns = RecordingAnalyticsSink::InitialSlots / 2;
    long allocations = 0;
    {
        testalloc::CountAllocations count;
        for (std::size_t run = 0; run < kRuns; ++run) {
            Analytics::GameStarted("12");
            Analytics::GameFinished(run % 2 == 0, static_cast<double>(run));
        }
        // Read inside the scope, while the counter is alive and before the test's own checks can
        // allocate.
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
    // Past the slots built up front: the record grows and still drops nothing.
    Analytics::GameStarted("13");
    const auto events = record.Events();
    ASSERT_EQ(events.size(), 2 * kRuns + 1);
    EXPECT_EQ(std::get<std::string>(*events[0].Find("level")), "12");
    // Starts sit at even indexes and finishes at odd ones, so the last finish of the loop is at 2
    // x kRuns - 1.
    const AnalyticsEvent& lastFinished = events[2 * kRuns - 1];
    EXPECT_EQ(lastFinished.name, "game_finished");
    // The last run's index, kRuns - 1, is odd, and odd runs are sent as not won.
    EXPECT_EQ(std::get<bool>(*lastFinished.Find("won")), false);
    EXPECT_EQ(std::get<double>(*lastFinished.Find("score")), static_cast<double>(kRuns - 1));
    EXPECT_EQ(lastFinished.Find("level"), nullptr) << "the kept report carries no property of the last one";
    EXPECT_EQ(events.back().properties.size(), 1u);
    EXPECT_EQ(std::get<std::string>(*events.back().Find("level")), "13");
    EXPECT_EQ(events.back().session, service.SessionId());
    EXPECT_EQ(events.back().timestamp.size(), events[0].timestamp.size());
    record.Clear();
    EXPECT_TRUE(record.Events().empty());
}

TEST_F(AnalyticsTest, WithoutAServiceReportsAreDropped) {
    Analytics::GameStarted("3");
    Analytics::GameFinished(false, 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
}

TEST_F(AnalyticsTest, TheOutboxGetsOneJsonLinePerReportAppendedAcrossRuns) {
    enginetest::TempFolder folder;
    {
        // A fixed session id, so that each line can be traced to the service that wrote it. The
        // scope ends this service before the next one opens the same folder, as a restart of the
        // game would.
        AnalyticsService service(runtime, "session-a");
        service.AddSink<JsonLinesAnalyticsSink>(folder.Path());
        service.GameStarted("2");
        // Counted while the service is still alive, so the line cannot owe its presence to a flush
        // on closing.
        EXPECT_EQ(Lines(folder / JsonLinesAnalyticsSink::FileName).size(), 1u) << "flushed per report";
    }
    AnalyticsService service(runtime, "session-b");
    service.AddSink<JsonLinesAnalyticsSink>(folder.Path());
    service.GameFinished(false, 37);
    const auto lines = Lines(folder / JsonLinesAnalyticsSink::FileName);
    ASSERT_EQ(lines.size(), 2u);
    const Line started = JsonUtility::FromJson<Line>(lines[0]);
    EXPECT_EQ(started.session, "session-a");
    EXPECT_EQ(started.event, "game_started");
    EXPECT_EQ(started.properties.level, "2");
    const Line finished = JsonUtility::FromJson<Line>(lines[1]);
    EXPECT_EQ(finished.session, "session-b");
    EXPECT_FALSE(finished.properties.won);
    EXPECT_EQ(finished.properties.score, 37);
    // Checks the raw text, which parsing would hide: no level key, won before score, and the whole
    // number 37 written as 37.0.
    EXPECT_NE(lines[1].find(R"("properties":{"won":false,"score":37.0})"), std::string::npos) << lines[1];
}

TEST_F(AnalyticsTest, ReportsThatCannotBeWrittenAreKeptAndWrittenLater) {
    enginetest::TempFolder root;
    const auto folder = root / "data";
    // With a plain file at that path the folder cannot be created, so the writes fail.
    enginetest::WriteBytes(folder, {1}); // a file where the folder should be
    AnalyticsService service(runtime);
    auto& outbox = service.AddSink<JsonLinesAnalyticsSink>(folder);
    service.GameStarted("1");
    service.GameFinished(false, 3);
    EXPECT_EQ(outbox.PendingCount(), 2u);
    // Two reports failed but one error is logged, so a lasting failure does not fill the log.
    EXPECT_EQ(log.Count("analytics: cannot write", LogLevel::Error), 1u);
    std::filesystem::remove(folder);
    // With the path free again, the next report also writes the two that were waiting, ahead of
    // itself.
    service.GameStarted("1");
    EXPECT_EQ(outbox.PendingCount(), 0u);
    const auto lines = Lines(outbox.File());
    ASSERT_EQ(lines.size(), 3u);
    // The lines are start, finish, start; the finish in the middle shows that the kept reports
    // went out first and in order.
    EXPECT_EQ(JsonUtility::FromJson<Line>(lines[1]).event, "game_finished") << "in the order sent";
}
