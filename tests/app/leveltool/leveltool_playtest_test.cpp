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
#include "content/runner/levels/Playtest.h"
#include "game/level/LevelTiles.h"
#include "platform/storage/JsonUtility.h"
#include "platform/storage/PngEncoder.h"
#include "tests/app/AppProcess.h"

namespace fs = std::filesystem;
using engine::Color32;

namespace {

fs::path TempDir(const std::string& name) {
    fs::path dir =
        fs::temp_directory_path() / ("stackrun_playtest_test_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A level with water across the road three columns ahead and nothing to collect before it.
void WriteDrowningLevel(const fs::path& file) {
    engine::Texture t(14, 4, Color32(0, 0, 0, 0));
    for (int lane = 0; lane < 4; ++lane) {
        t.SetPixel(3, lane, LevelTiles::WaterColor);
        t.SetPixel(4, lane, LevelTiles::WaterColor);
    }
    t.SetPixel(12, 3, LevelTiles::FinishColor);
    ASSERT_TRUE(engine::PngEncoder::WriteFile(t, file));
}

} // namespace

TEST(Playtest, WaterStraightAheadIsNeverWonAndSaysWhere) {
    const fs::path dir = TempDir("water");
    WriteDrowningLevel(dir / "0001.png");
    const fs::path report = dir / "report.json";
    std::ostringstream out, err;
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
        EXPECT_GE(run.lostAtColumn, 2);
        EXPECT_LE(run.lostAtColumn, 5);
        EXPECT_EQ(run.towerMax, 0);
    }
    fs::remove_all(dir);
}

TEST(Playtest, AShippedLevelIsWonInItsSlotAndTheRunRepeatsOnItsSeed) {
    const fs::path level = fs::path(STACKRUN_SOURCE_DIR) / "assets" / "levels" / "0003.png";
    const auto report =
        content::runner::Playtest({level, level}, {.seeds = 1}, leveltool::PlayFunctionFor("Runner"));
    ASSERT_EQ(report.levels.size(), 2u);
    for (const auto& played : report.levels) {
        ASSERT_TRUE(played.error.empty()) << played.error;
        EXPECT_EQ(played.level, 3) << "its place among the shipped levels";
        ASSERT_EQ(played.runs.size(), 1u);
        const content::runner::PlaytestRun& run = played.runs[0];
        EXPECT_EQ(run.outcome, "won");
        EXPECT_GE(run.multiplier, 1);
        EXPECT_GT(run.towerAtGate, 0);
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
    engine::Texture t(10, 4, Color32(0, 0, 0, 0)); // no finish
    t.SetPixel(2, 1, LevelTiles::CubeColor);
    ASSERT_TRUE(engine::PngEncoder::WriteFile(t, dir / "0001.png"));
    std::ostringstream out, err;
    EXPECT_EQ(leveltool::RunLevelTool({"playtest", dir.string(), "--seeds", "1"}, out, err), 1);
    EXPECT_NE(out.str().find("0001.png: not played: the level does not pass check"), std::string::npos)
        << out.str();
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
    EXPECT_NE(out.str().find("0020.png     won 1 of 1"), std::string::npos) << out.str();
}

TEST(Playtest, RecordKeepsOneRecordingPerRunThatPlaysTheLostRunAgain) {
    const fs::path dir = TempDir("record");
    fs::create_directories(dir / "levels");
    WriteDrowningLevel(dir / "levels" / "0001.png");
    std::ostringstream out, err;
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
        ASSERT_TRUE(parsed.recording.has_value()) << text;
        EXPECT_EQ(parsed.recording->scene, "Runner");
        const auto watched =
            apptest::RunStackrun({"--headless", "--levels", (dir / "levels").string(), "--script",
                                  rec.string(), "--data-dir", (dir / "data").string(), "--mute"});
        EXPECT_EQ(watched.exitCode, 0) << watched.err;
        EXPECT_NE(watched.out.find("run 1: level 1 failed"), std::string::npos) << watched.out;
        fs::remove_all(dir / "data");
    }
    fs::remove_all(dir);
}
