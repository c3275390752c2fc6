// generate: levels made to difficulties 1, 5 and 10 on three seeds pass check, are won by the
// bot and lost with no steering, and the bot's margin shrinks as the difficulty rises; a set
// is numbered; a difficulty out of range is refused.
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <map>
#include <sstream>

#include "app/leveltool/LevelTool.h"
#include "content/runner/levels/LevelCheck.h"

namespace fs = std::filesystem;

namespace {

// The process id keeps simultaneous runs apart, and clearing the folder first stops images left by
// an earlier run from satisfying the file checks.
fs::path TempDir(const std::string& name) {
    fs::path dir =
        fs::temp_directory_path() / ("stackrun_generate_test_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The number the tool printed right after `before`, or -1.
int Said(const std::string& out, const std::string& before) {
    const std::size_t at = out.find(before);
    if (at == std::string::npos) return -1;
    int value = -1;
    // from_chars skips no blanks, so the phrase passed in must end exactly where the number
    // starts, trailing blank included. It leaves the value at -1 when no digit follows. For "the
    // bot won 3 of 3", the phrase "the bot won " gives 3.
    std::from_chars(out.data() + at + before.size(), out.data() + out.size(), value);
    return value;
}

} // namespace

TEST(Generate, LevelsOfEachDifficultyPassCheckAreWonAndAreLostWithoutSteering) {
    const fs::path dir = TempDir("difficulties");
    std::map<int, double> margin;
    for (int difficulty : {1, 5, 10}) {
        for (int seed : {1, 2, 3}) {
            SCOPED_TRACE("difficulty " + std::to_string(difficulty) + ", seed " + std::to_string(seed));
            const fs::path out =
                dir / ("d" + std::to_string(difficulty) + "s" + std::to_string(seed) + ".png");
            std::ostringstream said, err;
            // An ASSERT, since the checks below need the image and the printed numbers of a
            // successful run.
            ASSERT_EQ(leveltool::RunLevelTool({"generate", "--difficulty", std::to_string(difficulty),
                                               "--seed", std::to_string(seed), out.string()},
                                              said, err),
                      0)
                << said.str() << err.str();
            EXPECT_TRUE(content::runner::CheckFile(out, 1).Passed());
            // replace_extension changes the path it is called on, hence the copy: d5s2.png must
            // come with d5s2.txt.
            EXPECT_TRUE(fs::exists(fs::path(out).replace_extension(".txt")));
            EXPECT_GE(Said(said.str(), "the bot won "), 2) << said.str();
            // Of the difficulties tried, this holds 5 and 10 to losing all three unsteered runs;
            // difficulty 1 may be survived without steering.
            if (difficulty >= 3) {
                EXPECT_EQ(Said(said.str(), "no steering lost "), 3) << said.str();
            }
            // Averages over the seeds, so the divisor must match the length of the seed list.
            // Margins of 12, 9 and 9 add 4, 3 and 3 to make 10.
            margin[difficulty] += Said(said.str(), "(margin ") / 3.0;
        }
    }
    // Only the averages must fall, so a single seed may be out of order.
    EXPECT_GT(margin[1], margin[5]);
    EXPECT_GT(margin[5], margin[10]);
    fs::remove_all(dir);
}

TEST(Generate, ASetIsNumberedFromItsSlotAndABadDifficultyIsRefused) {
    const fs::path dir = TempDir("set");
    std::ostringstream said, err;
    // With a count, the output path is a folder, and numbering starts at the given level: 3 and a
    // count of 2 give 0003.png and 0004.png.
    ASSERT_EQ(leveltool::RunLevelTool(
                  {"generate", "--difficulty", "4", "--level", "3", "--count", "2", (dir / "set").string()},
                  said, err),
              0)
        << said.str() << err.str();
    EXPECT_TRUE(content::runner::CheckFile(dir / "set" / "0003.png", 3).Passed());
    EXPECT_TRUE(content::runner::CheckFile(dir / "set" / "0004.png", 4).Passed());
    EXPECT_NE(said.str().find("passes check in slot 4"), std::string::npos) << said.str();
    // 0 and 11 lie just outside the range of 1 to 10, and x is no number. All three must end in
    // exit code 2 and share one output path, so a single check afterwards shows that none wrote a
    // file.
    for (const char* bad : {"0", "11", "x"}) {
        std::ostringstream o, e;
        EXPECT_EQ(leveltool::RunLevelTool({"generate", "--difficulty", bad, (dir / "x.png").string()}, o, e),
                  2)
            << bad;
    }
    EXPECT_FALSE(fs::exists(dir / "x.png"));
    fs::remove_all(dir);
}
