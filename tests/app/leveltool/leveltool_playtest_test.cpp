// Playtest: the bot plays level images through the game's headless autoplay session. Water
// across the road straight ahead can never be won; a shipped level is won; runs on one seed
// repeat exactly, so a table can be compared from one change to the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Script.h"
#include "app/leveltool/LevelTool.h"
#include "app/leveltool/PlaySession.h"
#include "content/runner/levels/LevelSource.h"
#include "content/runner/levels/Playtest.h"
#include "game/level/LevelTiles.h"
#include "platform/storage/JsonUtility.h"
#include "platform/storage/PngEncoder.h"
#include "tests/app/AppProcess.h"

namespace fs = std::filesystem;
using engine::Color32;

namespace {

// Cleared before use and named by process id, so reports and recordings of another run can't be
// read as this one's.
fs::path TempDir(const std::string& name) {
    fs::path dir =
        fs::temp_directory_path() / ("stackrun_playtest_test_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A level with water across the road three columns ahead and nothing to collect before it.
void WriteDrowningLevel(const fs::path& file) {
    // Columns 3 and 4 are water in all four lanes, so no steering gets round it, and no cubes are
    // placed anywhere.
    engine::Texture t(14, 4, Color32(0, 0, 0, 0));
    for (int lane = 0; lane < 4; ++lane) {
        t.SetPixel(3, lane, LevelTiles::WaterColor);
        t.SetPixel(4, lane, LevelTiles::WaterColor);
    }
    // The finish can't be reached, but the level needs one: a level without it fails check and is
    // not played at all.
    t.SetPixel(12, 3, LevelTiles::FinishColor);
    ASSERT_TRUE(engine::PngEncoder::WriteFile(t, file));
}

// Water in the runner's lane (the second row), cubes beside it: a player who steers misses
// the water, one who never steers drowns in it.
void WriteSteerOrDrownLevel(const fs::path& file) {
    // All rows are 28 columns long. The cubes fill columns 2 to 17 of the third row, the water
    // columns 18 and 19 of the second, and the finish is in column 27. Moving the water out of the
    // second row would let an unsteered runner through and break the tests that rely on it
    // drowning.
    const auto texture = content::runner::ParseLevelSource("...........................F\n"
                                                           "..................WW........\n"
                                                           "..cccccccccccccccc..........\n"
                                                           "............................\n",
                                                           "steer or drown");
    ASSERT_TRUE(texture.Ok()) << (texture.Ok() ? "" : texture.Error());
    ASSERT_TRUE(engine::PngEncoder::WriteFile(*texture.Value(), file));
}

} // namespace

TEST(Playtest, APolicyChoosesWhoPlaysAndTheTableAndReportSayWhich) {
    const fs::path dir = TempDir("policy");
    WriteSteerOrDrownLevel(dir / "0001.png");
    struct Case {
        const char* policy;
        int exitCode;
        // The start of the level's row in the table, blanks included. For "random" it stops before
        // the count, because how often that finger wins is not fixed here.
        std::string line;
    };
    const Case cases[] = {
        {"bot", 0, "0001.png     won 3 of 3"},
        {"none", 0, "0001.png     won 0 of 3"}, // losing is what it measures, not a failure
        {"random", 0, "0001.png     won "},
    };
    for (const Case& c : cases) {
        // One report per policy, so each is read back from its own file.
        const fs::path report = dir / (std::string(c.policy) + ".json");
        std::ostringstream out, err;
        EXPECT_EQ(leveltool::RunLevelTool({"playtest", dir.string(), "--policy", c.policy, "--seeds", "3",
                                           "--report", report.string()},
                                          out, err),
                  c.exitCode)
            << c.policy << "\n"
            << out.str() << err.str();
        // rfind from position 0 can match only at the very start, so this demands that the policy
        // be the first line printed.
        EXPECT_EQ(out.str().rfind(std::string("played by: ") + c.policy + "\n", 0), 0u) << out.str();
        EXPECT_NE(out.str().find(c.line), std::string::npos) << out.str();
        std::ifstream in(report);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        const auto parsed = engine::JsonUtility::FromJson<content::runner::PlaytestReport>(text);
        EXPECT_EQ(parsed.policy, c.policy);
        ASSERT_EQ(parsed.levels.size(), 1u);
        EXPECT_EQ(parsed.levels[0].runs.size(), 3u);
        // Only the unsteered runs have a known cause of loss, and all three must name the water.
        if (std::string(c.policy) == "none") {
            for (const auto& run : parsed.levels[0].runs)
                EXPECT_EQ(run.lostTo, "water") << "straight on into the water";
        }
    }
    std::ostringstream out, err;
    // An unknown policy is a usage error, exit code 2, unlike the 1 for a level that is never won.
    EXPECT_EQ(leveltool::RunLevelTool({"playtest", dir.string(), "--policy", "steer"}, out, err), 2);
    EXPECT_NE(err.str().find("--policy takes bot, none or random"), std::string::npos) << err.str();
    fs::remove_all(dir);
}

TEST(Playtest, ARandomFingerDragsByItsSeedAndRepeatsOnIt) {
    const fs::path dir = TempDir("random");
    WriteSteerOrDrownLevel(dir / "0001.png");
    // Calls the playtest directly and not through the command line, to get at the full runs. The
    // lambda returns by value, so the runs are copied out before the temporary report is
    // destroyed; at(0) throws if no level came back.
    const auto play = [&](content::BotPolicy policy) {
        return content::runner::Playtest({dir / "0001.png"}, {.seeds = 4, .policy = policy},
                                         leveltool::PlayFunctionFor("Runner"))
            .levels.at(0)
            .runs;
    };
    const auto none = play(content::BotPolicy::None);
    const auto first = play(content::BotPolicy::Random);
    const auto again = play(content::BotPolicy::Random);
    // Both sizes are fixed before the loop indexes the two lists side by side.
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(again.size(), 4u);
    bool anyDiffers = false, seedsDiffer = false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Runs of equal seed must agree in length, tower trace and outcome; one matching by chance
        // would not be enough.
        EXPECT_EQ(first[i].frames, again[i].frames) << "seed " << first[i].seed;
        EXPECT_EQ(first[i].towerTrace, again[i].towerTrace) << "seed " << first[i].seed;
        EXPECT_EQ(first[i].outcome, again[i].outcome) << "seed " << first[i].seed;
        // The finger moves the runner: its runs are not the straight run of one that never steers.
        anyDiffers =
            anyDiffers || first[i].towerTrace != none[i].towerTrace || first[i].outcome != none[i].outcome;
        // Compares each run with run 0. Run 0 equals itself, so at least one of the other three
        // must differ for this to become true.
        seedsDiffer = seedsDiffer || first[i].towerTrace != first[0].towerTrace;
    }
    EXPECT_TRUE(anyDiffers);
    EXPECT_TRUE(seedsDiffer) << "each seed drags at moments of its own";
    fs::remove_all(dir);
}

TEST(Playtest, WaterStraightAheadIsNeverWonAndSaysWhere) {
    const fs::path dir = TempDir("water");
    WriteDrowningLevel(dir / "0001.png");
    const fs::path report = dir / "report.json";
    std::ostringstream out, err;
    // No policy is given, so the bot plays, and then a level it never wins makes the exit code 1.
    // The same loss under "none" ends in 0.
    EXPECT_EQ(
        leveltool::RunLevelTool(
            {"playtest", (dir / "0001.png").string(), "--seeds", "2", "--report", report.string()}, out, err),
        1)
        << out.str() << err.str();
    EXPECT_NE(out.str().find("0001.png     won 0 of 2"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("NEVER WON"), std::string::npos) << out.str();

    std::ifstream in(report);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto parsed = engine::JsonUtility::FromJson<content::runner::PlaytestReport>(text);
    ASSERT_EQ(parsed.levels.size(), 1u);
    ASSERT_EQ(parsed.levels[0].runs.size(), 2u);
    EXPECT_EQ(parsed.levels[0].won, 0);
    for (const auto& run : parsed.levels[0].runs) {
        EXPECT_EQ(run.outcome, "lost");
        EXPECT_EQ(run.lostTo, "water");
        // The water covers columns 3 and 4; the range of 2 to 5 leaves one column of slack on
        // either side for where the loss is noted.
        EXPECT_GE(run.lostAtColumn, 2);
        EXPECT_LE(run.lostAtColumn, 5);
        // The level holds no cubes, so the tower can't have grown.
        EXPECT_EQ(run.towerMax, 0);
    }
    fs::remove_all(dir);
}

TEST(Playtest, AShippedLevelIsWonInItsSlotAndTheRunRepeatsOnItsSeed) {
    const fs::path level = fs::path(STACKRUN_SOURCE_DIR) / "assets" / "levels" / "0003.png";
    // The same file is listed twice, so one call plays it twice in a row. Anything left over from
    // the first play would show as a difference in the comparisons at the end.
    const auto report =
        content::runner::Playtest({level, level}, {.seeds = 1}, leveltool::PlayFunctionFor("Runner"));
    ASSERT_EQ(report.levels.size(), 2u);
    for (const auto& played : report.levels) {
        ASSERT_TRUE(played.error.empty()) << played.error;
        // Both entries must say 3, from the file 0003.png, and not their places 0 and 1 in the
        // list passed in.
        EXPECT_EQ(played.level, 3) << "its place among the shipped levels";
        ASSERT_EQ(played.runs.size(), 1u);
        const content::runner::PlaytestRun& run = played.runs[0];
        EXPECT_EQ(run.outcome, "won");
        EXPECT_GE(run.multiplier, 1);
        EXPECT_GT(run.towerAtGate, 0);
        // The maximum covers the whole run, so it can't be below the height at the gate.
        EXPECT_GE(run.towerMax, run.towerAtGate);
        EXPECT_GT(run.coins, 0);
        EXPECT_FALSE(run.towerTrace.empty());
    }
    // The same seed plays the same run, from a fresh start each time.
    const auto& a = report.levels[0].runs[0];
    const auto& b = report.levels[1].runs[0];
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.towerTrace, b.towerTrace);
    EXPECT_EQ(a.coins, b.coins);
    EXPECT_EQ(a.multiplier, b.multiplier);
}

TEST(Playtest, ALevelThatFailsCheckIsNotPlayed) {
    const fs::path dir = TempDir("broken");
    // Four lanes and a valid cube, so the missing finish is what makes this level fail check.
    engine::Texture t(10, 4, Color32(0, 0, 0, 0)); // no finish
    t.SetPixel(2, 1, LevelTiles::CubeColor);
    ASSERT_TRUE(engine::PngEncoder::WriteFile(t, dir / "0001.png"));
    std::ostringstream out, err;
    // A level that is refused counts as a failure of the run, exit code 1, and the table says why.
    EXPECT_EQ(leveltool::RunLevelTool({"playtest", dir.string(), "--seeds", "1"}, out, err), 1);
    EXPECT_NE(out.str().find("0001.png: not played: the level does not pass check"), std::string::npos)
        << out.str();
    // The folder still holds the broken level, which alone would give 1; a 2 shows that the bad
    // argument decides. The next call leaves out the number altogether.
    EXPECT_EQ(leveltool::RunLevelTool({"playtest", dir.string(), "--seeds", "0"}, out, err), 2);
    EXPECT_EQ(leveltool::RunLevelTool({"playtest", dir.string(), "--seeds"}, out, err), 2);
    fs::remove_all(dir);
}

TEST(Playtest, TheBotWinsEveryShippedLevel) {
    const fs::path levels = fs::path(STACKRUN_SOURCE_DIR) / "assets" / "levels";
    std::ostringstream out, err;
    EXPECT_EQ(leveltool::RunLevelTool({"playtest", levels.string(), "--seeds", "1"}, out, err), 0)
        << out.str() << err.str();
    EXPECT_EQ(out.str().find("NEVER WON"), std::string::npos) << out.str();
    // Finding the row of level 20 proves that the run got that far, which the absence of "NEVER
    // WON" alone would not.
    EXPECT_NE(out.str().find("0020.png     won 1 of 1"), std::string::npos) << out.str();
}

TEST(Playtest, RecordKeepsOneRecordingPerRunThatPlaysTheLostRunAgain) {
    const fs::path dir = TempDir("record");
    // The levels need a folder of their own: its name is the first part of each recording's file
    // name, as in levels-level1-seed1.rec. Recordings and game data go beside it, outside the
    // folder being played.
    fs::create_directories(dir / "levels");
    WriteDrowningLevel(dir / "levels" / "0001.png");
    std::ostringstream out, err;
    // The exit code is 1 because the level can't be won, yet a recording of each lost run is still
    // expected.
    EXPECT_EQ(leveltool::RunLevelTool({"playtest", (dir / "levels").string(), "--seeds", "2", "--record",
                                       (dir / "recordings").string()},
                                      out, err),
              1)
        << out.str() << err.str();
    for (const char* name : {"levels-level1-seed1.rec", "levels-level1-seed2.rec"}) {
        SCOPED_TRACE(name);
        const fs::path rec = dir / "recordings" / name;
        std::ifstream in(rec);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        const auto parsed = stackrun::ParseScript(text);
        // Must stop here on a file that holds no recording, because the next line reads through
        // the optional.
        ASSERT_TRUE(parsed.recording.has_value()) << text;
        EXPECT_EQ(parsed.recording->scene, "Runner");
        // Replays the recording in the game program itself, as a separate process with its own
        // data folder, against the same levels folder it was made from.
        const auto watched =
            apptest::RunStackrun({"--headless", "--levels", (dir / "levels").string(), "--script",
                                  rec.string(), "--data-dir", (dir / "data").string(), "--mute"});
        // Replaying a loss is a successful run of the program, so the code is 0 and the loss shows
        // only in the output.
        EXPECT_EQ(watched.exitCode, 0) << watched.err;
        EXPECT_NE(watched.out.find("run 1: level 1 failed"), std::string::npos) << watched.out;
        // Removed after each replay, so nothing the first one saved can affect the second.
        fs::remove_all(dir / "data");
    }
    fs::remove_all(dir);
}
