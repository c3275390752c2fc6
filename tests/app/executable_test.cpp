// The game executable seen from outside: its command line, exit statuses and report.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/LaunchClock.h"
#include "app/Report.h"
#include "platform/storage/JsonUtility.h"
#include "tests/app/AppProcess.h"

using apptest::RunStackrun;

TEST(Executable, BadCommandLinesAndMissingFilesExitWithStatusTwoAndOneLine) {
    // Covers an unknown option, a script that does not exist, a frame count that is no number and
    // an unknown scene; each must end in the same status.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--frobnicate"},
          {"--script", "/no/such/script.txt"},
          {"--frames", "x"},
          {"--headless", "--scene", "NoSuchScene", "--data-dir", apptest::TempFolder("badscene")}}) {
        const auto r = RunStackrun(args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        // Checked first because the next check would pass on empty text: size() - 1 wraps to npos,
        // which is also what find returns.
        ASSERT_FALSE(r.err.empty()) << args[0];
        // For "bad\n" both sides are 3; a second line or a missing newline makes them differ.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err; // exactly one line
    }
    const auto help = RunStackrun({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--autoplay"), std::string::npos);
}

TEST(Executable, AScriptWithABadLineIsRefusedBeforeAnythingRuns) {
    const std::string dir = apptest::TempFolder("badscript");
    const std::string script = dir + "/s.txt";
    std::ofstream(script) << "at 10 tap\nat ten tap\n";
    const auto r = RunStackrun({"--headless", "--script", script, "--data-dir", dir});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
    std::filesystem::remove_all(dir);
}

TEST(Executable, AHeadlessRunWritesAReportOfItsFinalState) {
    const std::string dir = apptest::TempFolder("report");
    const std::string report = dir + "/report.json";
    const auto r =
        RunStackrun({"--headless", "--frames", "30", "--data-dir", dir, "--report", report, "--mute"});
    // Stops here on failure, since the report read below may not have been written.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(report);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto parsed = engine::JsonUtility::FromJson<stackrun::Report>(text);
    EXPECT_EQ(parsed.frames, 30);
    EXPECT_EQ(parsed.phase, "ready");
    EXPECT_EQ(parsed.coins, 0);
    bool loaded = false;
    // rfind with position 0 matches only at the start of a line, so the same text further along
    // does not count.
    for (const auto& line : parsed.log)
        loaded = loaded || line.rfind("LOAD LEVEL :: 0001.png", 0) == 0;
    EXPECT_TRUE(loaded);
    EXPECT_GT(parsed.frameTimes.startToFirstFrameUs, 0.0);
    EXPECT_EQ(parsed.frameTimes.startMeasuredFrom, "main");
    std::filesystem::remove_all(dir);
}

TEST(Executable, TheStartIsTimedFromTheLaunchALauncherHandsOver) {
    const std::string dir = apptest::TempFolder("launch");
    const std::string report = dir + "/report.json";
    // Both runs write the same path, so this must be called after each run and before the next.
    const auto readReport = [&] {
        std::ifstream in(report);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        return engine::JsonUtility::FromJson<stackrun::Report>(text).frameTimes;
    };
    // The steady clock has one time base for parent and child on the same machine, so a value
    // computed here can be compared there.
    const auto steadyNs = [](std::chrono::seconds ago) {
        return std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  (std::chrono::steady_clock::now() - ago).time_since_epoch())
                                  .count());
    };
    const std::vector<std::string> args = {"--headless", "--frames", "2",    "--data-dir",
                                           dir,          "--report", report, "--mute"};
    // Launched two seconds ago: the start took at least that long.
    auto r = RunStackrun(args, {.environment = {std::string(stackrun::LaunchVariable) + "=" +
                                                steadyNs(std::chrono::seconds(2))}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto times = readReport();
    EXPECT_EQ(times.startMeasuredFrom, "launcher");
    // Two seconds are 2e6 microseconds; the child's own start-up comes on top.
    EXPECT_GE(times.startToFirstFrameUs, 2e6);
    // A stale value inherited from an old launch is not believed; the start is main's.
    r = RunStackrun(args, {.environment = {std::string(stackrun::LaunchVariable) + "=" +
                                           steadyNs(std::chrono::seconds(3600))}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    times = readReport();
    EXPECT_EQ(times.startMeasuredFrom, "main");
    EXPECT_GT(times.startToFirstFrameUs, 0.0);
    // Had the hour-old value been used, the start would read about 3.6e9 microseconds.
    EXPECT_LT(times.startToFirstFrameUs, 2e6);
    std::filesystem::remove_all(dir);
}
