// The course played through the executable: a scripted run of the first level to the
// finish, its progress kept apart from the runner's, a fall into the kill zone back to the
// checkpoint for a life, a run lost with its last life, the first frame on screen, and the autoplay bot
// finishing every level on several seeds and never staying stuck over a long session.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/Report.h"
#include "content/course/CourseRecord.h"
#include "platform/storage/JsonUtility.h"
#include "platform/storage/PngDecoder.h"
#include "tests/app/AppProcess.h"
#include "tests/app/ReportFile.h"

using apptest::ReadReport;
using apptest::RunStackrun;

namespace {

bool Logged(const stackrun::Report& r, const std::string& text) {
    for (const auto& line : r.log)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// For child runs that render (a screenshot, the bot's pictures of each run): Mesa keeps heap
// blocks reachable only from its own globals and unloads at exit, so LeakSanitizer in a
// sanitized executable reports them. In-process tests pin the driver (GlDriverPin.h); the
// executable does not, so these runs check for leaks no further than its render backend.
class NoLeakCheckInChild {
public:
    NoLeakCheckInChild() {
        if (const char* options = std::getenv("ASAN_OPTIONS")) _saved = options;
        const std::string value = (_saved ? *_saved + ":" : std::string()) + "detect_leaks=0";
        setenv("ASAN_OPTIONS", value.c_str(), 1);
    }
    ~NoLeakCheckInChild() {
        if (_saved)
            setenv("ASAN_OPTIONS", _saved->c_str(), 1);
        else
            unsetenv("ASAN_OPTIONS");
    }
    NoLeakCheckInChild(const NoLeakCheckInChild&) = delete;
    NoLeakCheckInChild& operator=(const NoLeakCheckInChild&) = delete;

private:
    std::optional<std::string> _saved;
};

// Frames of the first level at the fixed frame time: the tap starts the run, the jumps go at
// the edges of its two gaps (the second one with the air jump near the top).
const std::string kTap = "at 10 tap\n";
const std::string kFirstGap = "at 285 key Space\n";
const std::string kSecondGap = "at 616 key Space\nat 634 key Space\n";

class CourseE2E : public ::testing::Test {
protected:
    std::string dir = apptest::TempFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// The course's own record in the last report.
    [[nodiscard]] content::course::CourseRecord Course() const {
        return apptest::ReadRecord<content::course::CourseRecord>(dir + "/report.json", "course");
    }

    stackrun::Report Play(const std::string& script, int frames, std::vector<std::string> extra = {}) {
        const std::string path = dir + "/script.txt";
        std::ofstream(path) << script;
        std::vector<std::string> args{
            "--headless",        "--scene", "Course",   "--data-dir",           dir,
            "--script",          path,      "--frames", std::to_string(frames), "--report",
            dir + "/report.json"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto result = RunStackrun(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return ReadReport(dir + "/report.json");
    }
};

} // namespace

TEST_F(CourseE2E, AScriptedRunOfTheFirstLevelReachesTheFinishAndTheNextStartLaysOutLevelTwo) {
    const stackrun::Report won = Play(kTap + kFirstGap + kSecondGap, 1200);
    EXPECT_EQ(won.phase, "succeeded");
    EXPECT_TRUE(Logged(won, "COURSE FINISHED"));
    EXPECT_FALSE(Logged(won, "Fuel +")) << "the fuel lies off the straight line";
    const auto course = Course();
    ASSERT_TRUE(course.present);
    EXPECT_EQ(course.level, 0);
    EXPECT_EQ(course.checkPointsReached, 2);
    EXPECT_EQ(course.checkPointLoads, 0);
    EXPECT_GT(course.z, 106);
    EXPECT_EQ(won.storedLevel, 1);

    // A new process plays the second course level; the runner's progress is its own.
    const stackrun::Report next = Play("", 30);
    EXPECT_EQ(Course().level, 1);
    EXPECT_EQ(next.phase, "ready");
    const auto runner =
        RunStackrun({"--headless", "--data-dir", dir, "--frames", "10", "--report", dir + "/r.json"});
    ASSERT_EQ(runner.exitCode, 0) << runner.err;
    EXPECT_EQ(ReadReport(dir + "/r.json").storedLevel, 0);
    EXPECT_FALSE(apptest::ReadRecord<content::course::CourseRecord>(dir + "/r.json", "course").present);
}

TEST_F(CourseE2E, AFallIntoTheKillZoneReturnsToTheLastCheckpointAndTheRunGoesOn) {
    const stackrun::Report r = Play(kTap + kFirstGap, 760); // no jump at the second gap
    EXPECT_EQ(r.phase, "running");
    const auto course = Course();
    EXPECT_EQ(course.checkPointLoads, 1);
    EXPECT_EQ(course.checkPointsReached, 1);
    EXPECT_GT(course.z, 45) << "back at the checkpoint after the first gap, not at the start";
    EXPECT_LT(course.z, 75);
    EXPECT_GT(course.y, 0);
    EXPECT_EQ(course.lives, 2) << "the fall cost one of three lives";
}

TEST_F(CourseE2E, ARunWithOnlyTheStartTapFallsThreeTimesAndIsLost) {
    const stackrun::Report r = Play(kTap, 3000);
    ASSERT_FALSE(r.runs.empty());
    EXPECT_EQ(r.runs[0].outcome, "failed");
    EXPECT_EQ(r.storedLevel, 0);
    EXPECT_EQ(r.runs[0].stars, 0) << "a loss earns none";
    const auto course = Course();
    EXPECT_EQ(course.checkPointLoads, 3);
    EXPECT_EQ(course.lives, 0);
}

TEST_F(CourseE2E, TheRunShowsTheCharacterTheCourseAndTheButtonsAndTheStartScreenHasNoButtons) {
    const NoLeakCheckInChild rendering;
    struct Sample {
        const char* what;
        int x, y;
        bool (*looks)(engine::Color32);
    };
    const auto green = [](engine::Color32 c) { return c.g > c.r + 60 && c.g > c.b + 40; };
    const auto orange = [](engine::Color32 c) { return c.r > 200 && c.g > 110 && c.b < 100; };
    const auto purple = [](engine::Color32 c) { return c.b > 190 && c.r > 120 && c.g < 130; };
    const auto track = [](engine::Color32 c) { return c.b > c.r + 20 && c.r > 100 && c.r < 190; };
    const struct Shot {
        const char* name;
        std::string script;
        std::vector<Sample> samples;
    } shots[] = {
        {"running",
         kTap,
         {{"jump button (green)", 445, 880, green},
          {"dash button (orange)", 470, 700, orange},
          {"carry button (purple)", 60, 880, purple},
          {"the character's body (dark)", 270, 610,
           [](engine::Color32 c) { return c.r < 80 && c.g < 80 && c.b < 90; }},
          {"the track (grey blue)", 150, 800, track}}},
        {"start screen",
         "",
         {{"no jump button", 445, 880, [](engine::Color32 c) { return !(c.g > c.r + 60 && c.g > c.b + 40); }},
          {"no dash button", 470, 700,
           [](engine::Color32 c) { return !(c.r > 200 && c.g > 110 && c.b < 100); }},
          {"no carry button: the track", 60, 880, track},
          {"the character's head", 270, 598,
           [](engine::Color32 c) { return c.r > 220 && c.g > 180 && c.b > 140; }}}},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        const std::string png = dir + "/course.png";
        (void)Play(shot.script, 130, {"--screenshot", png, "--at-frame", "120"});
        auto decoded = engine::PngDecoder::DecodeFile(png);
        ASSERT_TRUE(decoded.Ok()) << decoded.Error();
        const auto& image = *decoded.Value();
        ASSERT_EQ(image.Width(), 540);
        // Points given from the top left of the picture (pixels are stored bottom row first).
        for (const Sample& s : shot.samples) {
            const engine::Color32 c = image.GetPixel(s.x, image.Height() - 1 - s.y);
            EXPECT_TRUE(s.looks(c)) << s.what << " at " << s.x << "," << s.y << " is " << int(c.r) << " "
                                    << int(c.g) << " " << int(c.b);
        }
    }
}

TEST_F(CourseE2E, TheAutoplayBotFinishesEveryLevelOnSeveralSeeds) {
    const NoLeakCheckInChild rendering; // the bot's run pictures
    for (const char* seed : {"1", "2", "3"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const auto result = RunStackrun({"--headless", "--scene", "Course", "--autoplay", "--seed", seed,
                                         "--data-dir", dir, "--report", dir + "/report.json"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const stackrun::Report r = ReadReport(dir + "/report.json");
        ASSERT_EQ(r.runs.size(), 6u);
        for (std::size_t i = 0; i < r.runs.size(); ++i) {
            EXPECT_EQ(r.runs[i].outcome, "succeeded") << "run " << i + 1;
            EXPECT_EQ(r.runs[i].level, static_cast<int>(i) + 1); // six shipped levels, each once
            EXPECT_GE(r.runs[i].stars, 2) << "the bot finishes near the par, run " << i + 1;
        }
        EXPECT_EQ(r.storedLevel, 6);
        EXPECT_TRUE(Logged(r, "Fuel +"));
    }
}

TEST_F(CourseE2E, TheAutoplayBotNeverStaysStuckOverALongSession) {
    // On this seed the bot's run of the third level once ended pressed against the bumper by
    // the rail, from frame 70,000 for good.
    const NoLeakCheckInChild rendering;
    const auto result =
        RunStackrun({"--headless", "--scene", "Course", "--autoplay", "--seed", "6", "--data-dir", dir,
                     "--frames", "82000", "--report", dir + "/report.json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const stackrun::Report r = ReadReport(dir + "/report.json");
    ASSERT_FALSE(r.runs.empty());
    EXPECT_LT(r.frames - r.runs.back().startFrame, 10000)
        << "the last run started at " << r.runs.back().startFrame;
    int won = 0;
    for (const auto& run : r.runs) {
        won += run.Won();
        EXPECT_LT(run.endFrame - run.startFrame, 10000) << "a run of level " << run.level;
    }
    EXPECT_GE(won * 10, static_cast<int>(r.runs.size()) * 9) << "the bot still wins nearly every run";
}
