// The runner played through the executable: a scripted win, a run into a wall, and progress
// across process starts, read back from the JSON report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/Report.h"
#include "content/runner/levels/LevelSource.h"
#include "platform/storage/JsonUtility.h"
#include "platform/storage/PngEncoder.h"
#include "tests/app/AppProcess.h"
#include "tests/app/FolderTest.h"
#include "tests/app/ReportFile.h"

using apptest::ReadReport;
using apptest::RunStackrun;

namespace {

// Writes level sources as NNNN.png images into `folder`.
void WriteLevels(const std::string& folder, const std::vector<std::string>& sources) {
    std::filesystem::create_directories(folder);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        auto texture = content::runner::ParseLevelSource(sources[i], "test level");
        // A fatal assertion returns from this helper alone: the test is marked failed but goes on
        // after the call, with just the images written so far.
        ASSERT_TRUE(texture.Ok()) << (texture.Ok() ? "" : texture.Error());
        char name[32];
        // File numbers count from 1 while i counts from 0, so sources[0] becomes 0001.png and
        // sources[1] becomes 0002.png. The log checks in the tests look for these names.
        std::snprintf(name, sizeof name, "%04d.png", static_cast<int>(i + 1));
        ASSERT_TRUE(engine::PngEncoder::WriteFile(*texture.Value(), folder + "/" + name).Ok());
    }
}

// Counts lines, not occurrences: the comparison adds 0 or 1, so a line holding the text twice
// still counts once.
std::size_t CountLog(const stackrun::Report& r, const std::string& text) {
    std::size_t n = 0;
    for (const auto& line : r.log)
        n += line.find(text) != std::string::npos;
    return n;
}

// The clip name must match whole, unlike CountLog, which accepts its text anywhere in a line.
std::size_t CountSounds(const stackrun::Report& r, const std::string& clip) {
    return static_cast<std::size_t>(std::count(r.sounds.begin(), r.sounds.end(), clip));
}

// Cubes straight ahead in the runner's lane (the second row), then the finish.
const std::string kStraightWin = "................\n.cccccccccc....F\n................\n................\n";
// A wall of the hardest class straight ahead: the gun cannot shoot it down in time.
const std::string kWallAhead = "................\n......4........F\n................\n................\n";

using RunnerE2E = apptest::FolderTest;

} // namespace

TEST_F(RunnerE2E, AScriptedWinStoresTheNextLevelAndTheNextRunReportsLevelTwo) {
    WriteLevels(dir + "/levels", {kStraightWin, kStraightWin});
    // The first tap starts level 1, the one at 2500 leaves the win screen, and the one at 2560
    // starts level 2. The cap of 2600 leaves 40 frames after that, enough for a second run to be
    // recorded; its outcome is not checked.
    const auto r =
        RunStackrun({"--headless", "--levels", dir + "/levels", "--data-dir", dir + "/data", "--script",
                     Script("at 30 tap\n# the win comes well before frame 2500\nat 2500 tap\nat 2560 tap\n"),
                     "--frames", "2600", "--report", dir + "/report.json", "--mute"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto report = ReadReport(dir + "/report.json");
    // Fatal, because runs[0] and runs[1] are indexed below.
    ASSERT_GE(report.runs.size(), 2u);
    EXPECT_EQ(report.runs[0].outcome, "succeeded");
    EXPECT_EQ(report.runs[0].level, 1);
    // The stored level counts from 0 and a run's level from 1, so after the first win a stored 1
    // and a second run on level 2 mean the same level.
    EXPECT_EQ(report.storedLevel, 1);
    EXPECT_EQ(report.runs[1].level, 2);
    // The finish: from the first finish block to the win, well inside the run.
    EXPECT_GT(report.runs[0].finishFrames, 0);
    // The finish is a part of the run, so its frames must be fewer than those between the run's
    // start and end.
    EXPECT_LT(report.runs[0].finishFrames, report.runs[0].endFrame - report.runs[0].startFrame);
    EXPECT_EQ(report.runnerOffScreenFrames, 0) << "a ten-cube tower stays in view";
    std::vector<std::string> started;
    for (const auto& a : report.analytics)
        if (a.event == "game_started") started.push_back(a.level);
    // Comparing the whole list checks the order too, and that no third start was sent.
    EXPECT_EQ(started, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(CountLog(report, "LOAD LEVEL :: 0002.png"), 1u);
    EXPECT_NE(report.texts.successMultiplierText, "");
    EXPECT_FALSE(report.sounds.empty());
}

TEST_F(RunnerE2E, ARunIntoAWallFailsAndTheSameLevelIsLaidOutAgainAfterATap) {
    // The second level can be won, so a game that wrongly moved on after a loss would show up as
    // 0002.png in the log and a stored level of 1.
    WriteLevels(dir + "/levels", {kWallAhead, kStraightWin});
    // The tap at 400 comes after the loss and leads back to the start screen. No tap follows it
    // before frame 420, so the report must show one run and the phase "ready".
    const auto r = RunStackrun({"--headless", "--levels", dir + "/levels", "--data-dir", dir + "/data",
                                "--script", Script("at 30 tap\nat 400 tap\n"), "--frames", "420", "--report",
                                dir + "/report.json", "--mute"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto report = ReadReport(dir + "/report.json");
    ASSERT_EQ(report.runs.size(), 1u);
    EXPECT_EQ(report.runs[0].outcome, "failed");
    EXPECT_EQ(report.runs[0].finishFrames, 0) << "lost before the finish";
    EXPECT_EQ(CountLog(report, "GAME OVER"), 1u);
    EXPECT_EQ(report.phase, "ready");
    EXPECT_EQ(report.storedLevel, 0);
    // Once when the process starts and once more after the tap that follows the loss.
    EXPECT_EQ(CountLog(report, "LOAD LEVEL :: 0001.png"), 2u);
}

// The processes share nothing but the level images and the data folder, so whatever carries over
// was read from that folder. Each writes its own report, which keeps the earlier figures at hand
// for comparison.
TEST_F(RunnerE2E, ASecondProcessStartsWithTheLevelReachedAndTheBalanceTheFirstEndedWith) {
    // Three cubes, then seven coins in the same lane. Both levels are alike, so the third process,
    // which goes on from the second level, can earn coins as well.
    const std::string coinsAhead = "................\n.cccooooooo....F\n................\n................\n";
    WriteLevels(dir + "/levels", {coinsAhead, coinsAhead});
    const auto first =
        RunStackrun({"--headless", "--levels", dir + "/levels", "--data-dir", dir + "/data", "--script",
                     Script("at 30 tap\n"), "--frames", "2400", "--report", dir + "/first.json", "--mute"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const auto one = ReadReport(dir + "/first.json");
    ASSERT_EQ(one.runs.size(), 1u);
    ASSERT_EQ(one.runs[0].outcome, "succeeded");
    // Without a balance above zero, the equality checked after the second process would also hold
    // for a balance that was lost.
    EXPECT_GT(one.coins, 0);
    // No script and ten frames: nothing is played here, so the level and the coins in this report
    // come from what the first process stored.
    const auto second = RunStackrun({"--headless", "--levels", dir + "/levels", "--data-dir", dir + "/data",
                                     "--frames", "10", "--report", dir + "/second.json", "--mute"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const auto two = ReadReport(dir + "/second.json");
    // Both figures count from 0, so 1 stands for the second level.
    EXPECT_EQ(two.storedLevel, 1);
    EXPECT_EQ(two.currentLevelIndex, 1);
    EXPECT_EQ(two.coins, one.coins);
    EXPECT_EQ(two.texts.txtCoinAmount, std::to_string(one.coins)) << "the HUD shows the kept balance";

    // A win in a later process adds to the kept balance.
    const auto third =
        RunStackrun({"--headless", "--levels", dir + "/levels", "--data-dir", dir + "/data", "--script",
                     Script("at 30 tap\n"), "--frames", "2400", "--report", dir + "/third.json", "--mute"});
    ASSERT_EQ(third.exitCode, 0) << third.err;
    const auto three = ReadReport(dir + "/third.json");
    ASSERT_EQ(three.runs.size(), 1u);
    ASSERT_EQ(three.runs[0].outcome, "succeeded");
    // The second process played nothing, so the first one's balance is still the figure to beat.
    EXPECT_GT(three.coins, one.coins);
}

// The expected lines are put together from the figures in the JSON report, not from fixed numbers.
// A change to scoring leaves the test valid, while a change to the summary's wording, or a figure
// that differs between the two outputs, breaks it.
TEST_F(RunnerE2E, TheSummaryNamesItsFiguresAsTheReportDoesAndSaysWhereProgressStands) {
    WriteLevels(dir + "/levels",
                {"................\n.cccooooooo....F\n................\n................\n", kStraightWin});
    const auto first =
        RunStackrun({"--headless", "--levels", dir + "/levels", "--data-dir", dir + "/data", "--script",
                     Script("at 30 tap\n"), "--frames", "2400", "--report", dir + "/first.json", "--mute"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // at() throws on an empty list, so a process that recorded no run fails the test here instead
    // of reading past the end.
    const auto run = ReadReport(dir + "/first.json").runs.at(0);
    EXPECT_NE(first.out.find("progress: started at level 1 of Runner (0 finished before"), std::string::npos)
        << first.out;
    // With 3 hits, a total of 50 and 20 coins, the line ends in ", hits 3, total 50, coins 20".
    const std::string line = "run 1: level 1 succeeded at " + run.multiplier + ", hits " +
                             std::to_string(run.hits) + ", total " + std::to_string(run.total) + ", coins " +
                             std::to_string(run.coins);
    EXPECT_NE(first.out.find(line), std::string::npos) << first.out;

    // A run cut short by the frame count shows how far it got, as its report does.
    const auto second =
        RunStackrun({"--headless", "--levels", dir + "/levels", "--data-dir", dir + "/data", "--script",
                     Script("at 30 tap\n"), "--frames", "200", "--report", dir + "/second.json", "--mute"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const auto cut = ReadReport(dir + "/second.json").runs.at(0);
    EXPECT_NE(second.out.find("progress: started at level 2 of Runner (1 finished before"), std::string::npos)
        << second.out;
    // An unfinished run is printed as "running", without a multiplier, and its coins follow the
    // hits directly with no total between them.
    EXPECT_NE(second.out.find("run 1: level 2 running, hits " + std::to_string(cut.hits) + ", coins " +
                              std::to_string(cut.coins)),
              std::string::npos)
        << second.out;
    EXPECT_EQ(cut.coins, ReadReport(dir + "/second.json").coins) << "the balance when the run was cut short";
}

TEST_F(RunnerE2E, NoScreenOfTheRunnerShowsTwoElementsOverOneAnother) {
    WriteLevels(dir + "/levels", {kStraightWin, kWallAhead});
    // Screen points have their origin at the bottom left of the 540 x 960 picture.
    const std::string pause = "at 90 tap 55 910\n", store = "at 40 tap 270 115\n",
                      close = "at 120 tap 485 890\n";
    // The phase is the one reported while the screen is up. The pause menu and the store do not
    // change it: they lie over "running" and "ready".
    struct Case {
        const char* screen;
        std::string script;
        int frames;
        const char* phase;
    };
    const Case cases[] = {
        {"start", "", 200, "ready"},
        {"run", "at 30 tap\n", 200, "running"},
        {"pause", "at 30 tap\n" + pause, 200, "running"},
        {"win", "at 30 tap\n", 2400, "succeeded"},
        {"store", store, 200, "ready"},
        {"start after the store", store + close, 200, "ready"},
    };
    // Set by the "run" case and read by the "pause" case, so "run" must stay ahead of "pause" in
    // the table.
    float runZ = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // Each case has a data folder named after its screen, so the level won in "win" is not
        // carried into the cases after it. The tap at frame 99999 lies beyond every frame count
        // and is never reached; it gives the "start" case, whose own script is empty, a line as
        // well.
        const auto r =
            RunStackrun({"--headless", "--levels", dir + "/levels", "--data-dir", dir + "/" + c.screen,
                         "--script", Script(c.script + "at 99999 tap\n"), "--frames",
                         std::to_string(c.frames), "--report", dir + "/report.json", "--mute"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto report = ReadReport(dir + "/report.json");
        // An overlap check means little on the wrong screen, so the phase is checked first. Where
        // a menu leaves the phase as it was, the position or the clicks below tell that it opened.
        EXPECT_EQ(report.phase, c.phase);
        // Compared with an empty list, not tested with empty(), so that a failure prints the
        // overlapping elements.
        EXPECT_EQ(report.uiOverlaps, std::vector<std::string>{});
        const std::string screen = c.screen;
        if (screen == "run") runZ = report.playerZ;
        if (screen == "pause") {
            // Both cases start at frame 30 and end at frame 200, but this one is paused from frame
            // 90, so the player must be more than one unit behind where the plain run got to.
            EXPECT_LT(report.playerZ, runZ - 1) << "the pause menu stopped the run";
        }
        if (screen == "store") {
            EXPECT_GE(CountSounds(report, "click"), 2u) << "the store opened";
        }
    }
    // The loss screen, on the wall level (the second).
    const auto r = RunStackrun({"--headless", "--levels", dir + "/levels", "--level", "2", "--data-dir",
                                dir + "/loss", "--script", Script("at 30 tap\n"), "--frames", "400",
                                "--report", dir + "/report.json", "--mute"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto loss = ReadReport(dir + "/report.json");
    // Started with --level 2, the process meets the wall without first winning level 1.
    EXPECT_EQ(loss.phase, "failed");
    EXPECT_EQ(loss.uiOverlaps, std::vector<std::string>{});
}
