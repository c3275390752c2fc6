// The hole scene played through the executable: a scripted first level won and stored, its
// progress kept apart from the runner's, a screenshot showing the cut hole and the obstacles
// on the road, the bot winning every shipped level on several seeds, banking coins on each, and
// the mined long road from a fresh start, and a player who only taps losing a run to a bomb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Report.h"
#include "content/hole/HoleRecord.h"
#include "platform/storage/JsonUtility.h"
#include "platform/storage/PngDecoder.h"
#include "tests/app/AppProcess.h"
#include "tests/app/FolderTest.h"
#include "tests/app/ReportFile.h"

using apptest::ReadReport;
using apptest::RunStackrun;

namespace {

// The report holds messages only; a headless process prints each error with its level.
std::size_t ErrorLines(const std::string& err) {
    std::size_t n = 0;
    for (std::size_t at = err.find("[error]"); at != std::string::npos; at = err.find("[error]", at + 1))
        ++n;
    return n;
}

// Runs that render (a screenshot, the bot's end-of-run shots) unload the GL driver at exit,
// and Mesa's own blocks then read as leaks; the test binaries pin the driver for this, the
// executable does not yet. Leak checks stay on for every other run of the executable.
class RenderingChild {
public:
    RenderingChild() {
        const char* old = std::getenv("ASAN_OPTIONS");
        _had = old != nullptr;
        if (old) _old = old;
        const std::string options = _old + (_old.empty() ? "" : ":") + "detect_leaks=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
    }
    ~RenderingChild() {
        if (_had)
            setenv("ASAN_OPTIONS", _old.c_str(), 1);
        else
            unsetenv("ASAN_OPTIONS");
    }
    RenderingChild(const RenderingChild&) = delete;
    RenderingChild& operator=(const RenderingChild&) = delete;

private:
    bool _had = false;
    std::string _old;
};

using HoleE2E = apptest::FolderTest;

} // namespace

TEST_F(HoleE2E, AScriptedFirstLevelIsWonStoredAndKeptApartFromTheRunner) {
    const std::string script = Script("at 30 tap\n");
    const auto first = RunStackrun({"--headless", "--scene", "Hole", "--data-dir", dir + "/data", "--script",
                                    script, "--frames", "1300", "--report", dir + "/first.json"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const auto won = ReadReport(dir + "/first.json");
    EXPECT_EQ(won.phase, "succeeded");
    EXPECT_EQ(won.storedLevel, 1);
    ASSERT_EQ(won.runs.size(), 1u);
    EXPECT_EQ(won.runs[0].outcome, "succeeded");
    const auto hole = apptest::ReadRecord<content::hole::HoleRecord>(dir + "/first.json", "hole");
    EXPECT_TRUE(hole.present);
    EXPECT_GT(hole.swallowed, 10) << "the hole in the middle meets the middle sets";
    EXPECT_NEAR(hole.progress, 1.0f, 0.02f);
    EXPECT_EQ(ErrorLines(first.err), 0u) << first.err;

    // The next start of the hole plays its second level; the runner's progress never moved.
    const auto again = RunStackrun({"--headless", "--scene", "Hole", "--data-dir", dir + "/data", "--frames",
                                    "5", "--report", dir + "/again.json"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(ReadReport(dir + "/again.json").currentLevelIndex, 1);
    const auto runner = RunStackrun({"--headless", "--scene", "Runner", "--data-dir", dir + "/data",
                                     "--frames", "5", "--report", dir + "/runner.json"});
    ASSERT_EQ(runner.exitCode, 0) << runner.err;
    const auto runnerReport = ReadReport(dir + "/runner.json");
    EXPECT_EQ(runnerReport.storedLevel, 0);
    EXPECT_FALSE(apptest::ReadRecord<content::hole::HoleRecord>(dir + "/runner.json", "hole").present);
}

TEST_F(HoleE2E, AScreenshotShowsTheCutHoleAndObstaclesOnTheRoad) {
    const std::string shot = dir + "/hole.png";
    const RenderingChild rendering;
    const auto r =
        RunStackrun({"--headless", "--scene", "Hole", "--data-dir", dir + "/data", "--frames", "130",
                     "--script", Script("at 30 tap\n"), "--screenshot", shot, "--at-frame", "120"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto decoded = engine::PngDecoder::DecodeFile(shot);
    ASSERT_TRUE(decoded) << decoded.Error();
    const engine::Texture& image = *decoded.Value();
    const int w = image.Width(), h = image.Height();
    const auto& pixels = image.GetPixels32();
    auto at = [&](float fx, float fy) { // fractions of the width and height, from the top left
        const int x = static_cast<int>(fx * static_cast<float>(w));
        const int y = h - 1 - static_cast<int>(fy * static_cast<float>(h));
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                      static_cast<std::size_t>(x)];
    };
    // The pit through the cut: dark and purple where the hole stands (left of the road's
    // middle, the lower half of the view); the light road beside it.
    const engine::Color32 pit = at(0.38f, 0.5f);
    EXPECT_LT(pit.r + pit.g + pit.b, 300) << "dark";
    EXPECT_GT(pit.b, pit.g) << "purple";
    const engine::Color32 road = at(0.75f, 0.75f);
    EXPECT_GT(road.r + road.g + road.b, 550) << "light road";
    // Obstacles ahead: strongly coloured pixels (cube colours, gold coins) above the hole.
    int coloured = 0;
    for (float fy = 0.1f; fy < 0.45f; fy += 0.01f)
        for (float fx = 0.1f; fx < 0.9f; fx += 0.01f) {
            const engine::Color32 c = at(fx, fy);
            const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
            if (hi - lo > 90) ++coloured;
        }
    EXPECT_GT(coloured, 40);
}

TEST_F(HoleE2E, TheBotWinsEveryShippedLevelOnSeveralSeeds) {
    for (const char* seed : {"1", "7", "42"}) {
        SCOPED_TRACE(seed);
        const std::string data = dir + "/data" + seed, report = dir + "/bot" + seed + ".json";
        const RenderingChild rendering;
        const auto r = RunStackrun({"--headless", "--scene", "Hole", "--autoplay", "--seed", seed,
                                    "--data-dir", data, "--frames", "7800", "--report", report});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto played = ReadReport(report);
        int won = 0;
        for (const auto& run : played.runs)
            won += run.outcome == "succeeded";
        EXPECT_EQ(won, 5);
        EXPECT_EQ(played.storedLevel, 5);
        int balance = 0; // a fresh data folder
        for (std::size_t i = 0; i < 5 && i < played.runs.size(); ++i) {
            EXPECT_EQ(played.runs[i].level, static_cast<int>(i) + 1);
            EXPECT_GT(played.runs[i].hits, 60) << "the bot steers into the sets of level " << i + 1;
            EXPECT_GE(played.runs[i].stars, 2) << "level " << i + 1;
            // Coins swallowed on one level go back to their pool and must pay again on the next.
            EXPECT_GE(played.runs[i].coins - balance, 100) << "coins banked on level " << i + 1;
            balance = played.runs[i].coins;
        }
        EXPECT_EQ(ErrorLines(r.err), 0u) << r.err;
    }
}

// Started at the long road, the hole reaches its mined rows at its most growth: the bot once
// kept a berth fit for the first size and swallowed the bomb there on every seed.
TEST_F(HoleE2E, TheBotWinsTheMinedLongRoadStartedFresh) {
    for (const char* seed : {"1", "2", "3"}) {
        SCOPED_TRACE(seed);
        const std::string data = dir + "/fresh" + seed, report = dir + "/fresh" + seed + ".json";
        const auto r =
            RunStackrun({"--headless", "--scene", "Hole", "--autoplay", "--no-pictures", "--level", "5",
                         "--seed", seed, "--data-dir", data, "--frames", "2100", "--report", report});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto played = ReadReport(report);
        ASSERT_FALSE(played.runs.empty());
        EXPECT_EQ(played.runs[0].level, 5);
        EXPECT_EQ(played.runs[0].outcome, "succeeded");
    }
}

TEST_F(HoleE2E, AScriptThatOnlyTapsLosesARunWithinTheFirstThreeLevels) {
    std::string taps; // to start, to continue and to retry; never a drag
    for (int frame = 30; frame < 6000; frame += 150)
        taps += "at " + std::to_string(frame) + " tap\n";
    const auto r = RunStackrun({"--headless", "--scene", "Hole", "--data-dir", dir + "/data", "--script",
                                Script(taps), "--frames", "6000", "--report", dir + "/taps.json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto played = ReadReport(dir + "/taps.json");
    const auto lost =
        std::find_if(played.runs.begin(), played.runs.end(), [](const auto& run) { return run.Lost(); });
    ASSERT_NE(lost, played.runs.end()) << "a bomb ends a run a player leaves alone";
    for (const auto& run : played.runs) // a hole left alone catches too little for more than one
        EXPECT_EQ(run.stars, run.Won() ? 1 : 0) << "level " << run.level << ", " << run.outcome;
    EXPECT_LE(lost->level, 3);
    EXPECT_LE(played.storedLevel, 2);
}

namespace {

TEST_F(HoleE2E, ABrokenLevelFileIsNamedAndItsSlotPlaysTheBuiltInLevel) {
    const std::string levels = dir + "/levels";
    std::filesystem::create_directories(levels);
    std::ofstream(levels + "/0001.json") << R"({"sets": [{"shape": "coins", "count": 4}]})";
    std::ofstream(levels + "/0002.json") << R"({"sets": [{"shape": "coins", "count": 4}, {"shape": "hat"}]})";
    const RenderingChild rendering;
    const auto r =
        RunStackrun({"--headless", "--scene", "Hole", "--autoplay", "--levels", levels, "--data-dir",
                     dir + "/data", "--frames", "2400", "--report", dir + "/report.json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ErrorLines(r.err), 1u) << r.err;
    EXPECT_NE(r.err.find("0002.json: sets[1].shape: unknown shape \"hat\""), std::string::npos) << r.err;
    const auto played = ReadReport(dir + "/report.json");
    ASSERT_GE(played.runs.size(), 2u);
    EXPECT_EQ(played.runs[0].outcome, "succeeded");
    // One set of coins is a short road: the file was played, not the shipped first level.
    EXPECT_LT(played.runs[0].endFrame - played.runs[0].startFrame, 800);
    EXPECT_EQ(played.runs[1].level, 2);
    EXPECT_GT(played.runs[1].hits, 60) << "the built-in second level, with its sets";
}

} // namespace
