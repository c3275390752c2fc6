// The hole's and the course's level files through the level tool: check passes the shipped
// ones and names the file, entry and field of a broken one; playtest plays the file it is
// given (a short level is won sooner than the first shipped one) with the scene's bot, or with
// a finger that only taps (losing every shipped level from the third on) or drags by its seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/leveltool/LevelTool.h"
#include "content/common/DataLevelKit.h"
#include "platform/storage/JsonUtility.h"

namespace fs = std::filesystem;

namespace {

// The process id in the name keeps test processes that run at the same time out of each other's
// folders, and the name part keeps the tests of one process apart. Removing the folder before
// creating it means a test starts from an empty one even if an earlier run stopped before its own
// cleanup.
fs::path TempDir(const std::string& name) {
    fs::path dir =
        fs::temp_directory_path() / ("stackrun_data_levels_test_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct Scene {
    const char* name;
    const char* folder; // the shipped files, under assets/
    const char* broken; // a file with one fault
    const char* names;  // what its error names
    // The bot must win this one in fewer frames than the folder's shipped 0001.json, since the
    // playtest test tells the two files apart by nothing else.
    const char* shortLevel;
};

// Each broken file has its fault in entry 1, counted from zero, after a good entry 0, so the
// expected text also proves that the tool reports the right index. The expected texts start with
// 0001.json because that is the name the check test writes the file under.
const Scene kScenes[] = {
    {"Hole", "hole/levels",
     R"({"sets": [{"shape": "coins", "count": 4}, {"shape": "rows", "count": 3, "rows": "two"}]})",
     "0001.json: JSON: at sets[1].rows: expected an integer",
     R"({"sets": [{"shape": "coins", "count": 4}]})"},
    {"Course", "course/levels",
     R"({"pieces": [{"kind": "Ground", "length": 30}, {"kind": "Lava", "z": 4}, {"kind": "Finish", "z": 20}]})",
     "0001.json: pieces[1].kind: unknown kind \"Lava\"",
     R"({"pieces": [{"kind": "Ground", "length": 30}, {"kind": "Finish", "z": 12}]})"},
};

// Finds the first "frames" key in the raw report text without parsing it, so it works for either
// scene's report. No such key gives -1.
int FramesOfFirstRun(const std::string& json) {
    const auto at = json.find("\"frames\":");
    // The key with its quotes and colon is 9 characters long, so the number starts at 9 past the
    // match. stoi skips leading blanks and stops at the first character that is no digit:
    // "frames": 812, gives 812.
    return at == std::string::npos ? -1 : std::stoi(json.substr(at + 9));
}

TEST(DataLevels, CheckPassesTheShippedFilesAndNamesTheEntryAndFieldOfABrokenOne) {
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        const fs::path shipped = fs::path(STACKRUN_SOURCE_DIR) / "assets" / scene.folder;
        std::ostringstream out, err;
        EXPECT_EQ(leveltool::RunLevelTool({"--scene", scene.name, "check", shipped.string()}, out, err), 0)
            << out.str() << err.str();
        const fs::path dir = TempDir(std::string("check_") + scene.name);
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the tool reads it.
        std::ofstream(dir / "0001.json") << scene.broken;
        std::ostringstream brokenOut, brokenErr;
        EXPECT_EQ(
            leveltool::RunLevelTool({"--scene", scene.name, "check", dir.string()}, brokenOut, brokenErr), 1);
        // Both streams are searched together, so the test does not fix which of them carries the
        // message.
        EXPECT_NE((brokenOut.str() + brokenErr.str()).find(scene.names), std::string::npos)
            << brokenOut.str() << brokenErr.str();
        fs::remove_all(dir);
    }
}

TEST(DataLevels, PlaytestPlaysTheGivenFileWithTheScenesBot) {
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        const fs::path dir = TempDir(std::string("play_") + scene.name);
        fs::copy_file(fs::path(STACKRUN_SOURCE_DIR) / "assets" / scene.folder / "0001.json",
                      dir / "0001.json");
        // The short level gets a folder of its own so that it can also be called 0001.json. The
        // two plays then differ in content and not in file name.
        const fs::path shortDir = dir / "short";
        fs::create_directories(shortDir);
        std::ofstream(shortDir / "0001.json") << scene.shortLevel;
        // Slot 0 holds the shipped level's frames and slot 1 the short level's.
        int frames[2] = {};
        for (int i = 0; i < 2; ++i) {
            const fs::path played = i == 0 ? dir / "0001.json" : shortDir / "0001.json";
            const fs::path report = dir / ("report" + std::to_string(i) + ".json");
            std::ostringstream out, err;
            EXPECT_EQ(leveltool::RunLevelTool({"--scene", scene.name, "playtest", played.string(), "--seeds",
                                               "1", "--report", report.string()},
                                              out, err),
                      0)
                << out.str() << err.str();
            EXPECT_NE(out.str().find("won 1 of 1"), std::string::npos) << out.str();
            std::ifstream in(report);
            frames[i] = FramesOfFirstRun(std::string(std::istreambuf_iterator<char>(in), {}));
        }
        // Needed beside the next check: a report without the key gives -1, which would count as
        // fewer frames than the shipped level's.
        EXPECT_GT(frames[1], 0);
        EXPECT_LT(frames[1], frames[0]) << "the short level was played, not the shipped one";
        fs::remove_all(dir);
    }
}

TEST(DataLevels, APolicyChoosesWhoPlaysTheShippedLevels) {
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        const fs::path shipped = fs::path(STACKRUN_SOURCE_DIR) / "assets" / scene.folder;
        const fs::path dir = TempDir(std::string("policy_") + scene.name);
        int plays = 0;
        // Plays the whole shipped folder under one policy and returns the report's raw text. The
        // counter gives each call its own report file, so a call can't read back what an earlier
        // one wrote.
        const auto play = [&](const char* policy) {
            const fs::path report = dir / ("report" + std::to_string(++plays) + ".json");
            std::ostringstream out, err;
            // Exit code 0 is expected under "none" too, although that policy loses levels: with a
            // policy that isn't the bot, a loss is a result and not a failure.
            EXPECT_EQ(
                leveltool::RunLevelTool({"--scene", scene.name, "playtest", shipped.string(), "--policy",
                                         policy, "--seeds", "2", "--report", report.string()},
                                        out, err),
                0)
                << out.str() << err.str();
            std::ifstream in(report);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const std::string noneText = play("none"), randomText = play("random");
        const auto none = engine::JsonUtility::FromJson<content::DataPlaytestReport>(noneText);
        EXPECT_EQ(none.policy, "none");
        // Guards the loop below, which would pass without checking anything on a short list. With
        // six levels it covers at least indices 2 to 5, the third level to the sixth.
        ASSERT_GE(none.levels.size(), 6u);
        for (std::size_t i = 2; i < none.levels.size(); ++i)
            EXPECT_EQ(none.levels[i].won, 0) << "no input loses " << none.levels[i].file;
        // The random finger acts: its runs are not those of one that never steers, and they
        // repeat on their seeds.
        EXPECT_NE(randomText, noneText);
        EXPECT_EQ(engine::JsonUtility::FromJson<content::DataPlaytestReport>(randomText).policy, "random");
        // Compares the full text of two reports, so anything in a report that changed between
        // equal runs, such as a time or the report's own path, would break this.
        EXPECT_EQ(play("random"), randomText);
        fs::remove_all(dir);
    }
}

} // namespace
