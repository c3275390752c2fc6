// --watch for the games whose levels are JSON files: a level file rewritten while the game
// runs is laid out at the next reset (the run after it plays the new level), and one rewritten
// unreadable or unplayable is reported, naming the file, the entry and the field, with the old
// level kept.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "app/GameApp.h"
#include "content/course/CourseLevels.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "template/settings/GenerationManager.h"
#include "tests/app/AppProcess.h"
#include "tests/app/SessionSteps.h"

namespace fs = std::filesystem;

namespace {

struct WatchCase {
    const char* scene;
    const char* folder; // the shipped level files, under assets
    const char* shortLevel;
    const char* brokenLevel; // well-formed, but not playable
    const char* brokenLine;  // what the report of it names
    std::function<bool()> shortLevelInSlot2;
};

// Rewrites `file` with `text`, with a time the watcher cannot take for the old one's.
void Rewrite(const fs::path& file, const char* text) {
    const auto before = fs::last_write_time(file);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    fs::last_write_time(file, before + std::chrono::seconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(1100)); // the watcher looks once a second
}

class DataWatch : public ::testing::TestWithParam<WatchCase> {};

TEST_P(DataWatch, ALevelFileRewrittenIsLaidOutAtTheNextResetAndABrokenOneKeepsTheOld) {
    const WatchCase& c = GetParam();
    const fs::path dir = apptest::TempFolder(std::string("watch_") + c.scene);
    const fs::path levels = dir / "levels";
    fs::create_directories(levels);
    const fs::path shipped = fs::path(STACKRUN_SOURCE_DIR) / "assets" / c.folder;
    for (const char* name : {"0001.json", "0002.json", "0003.json"})
        fs::copy_file(shipped / name, levels / name);

    engine::LogCapture log;
    stackrun::Options options;
    options.headless = true;
    options.mute = true;
    options.autoplay = true;
    options.runPictures = false;
    options.watch = true;
    options.scene = c.scene;
    options.frames = 60 * 60 * 5;
    options.levelsDir = levels.string();
    options.dataDir = (dir / "data").string();
    std::string error;
    auto session = stackrun::GameSession::Open(options, error);
    ASSERT_TRUE(session) << error;
    ASSERT_TRUE(apptest::StepUntil(*session, [&] { return !session->Runs().Runs().empty(); }));
    ASSERT_FALSE(c.shortLevelInSlot2());

    // Level 2 rewritten while level 1 is played: the next reset lays it out, a short road.
    Rewrite(levels / "0002.json", c.shortLevel);
    ASSERT_TRUE(apptest::StepUntil(
        *session, [&] { return log.Contains("0002.json changed on disk; it is laid out again"); }));
    ASSERT_TRUE(apptest::StepUntil(*session, [&] {
        const auto& runs = session->Runs().Runs();
        return runs.size() >= 2 && !runs[1].Going();
    }));
    {
        const auto& runs = session->Runs().Runs();
        EXPECT_TRUE(runs[0].Won());
        EXPECT_EQ(runs[1].level, 2);
        EXPECT_TRUE(runs[1].Won());
        EXPECT_LT(runs[1].endFrame - runs[1].startFrame, runs[0].endFrame - runs[0].startFrame)
            << "the short level was played";
    }
    EXPECT_TRUE(c.shortLevelInSlot2());

    // Broken edits: text that is no JSON, then a level that cannot be played.
    Rewrite(levels / "0002.json", "{\"sets\": [");
    ASSERT_TRUE(apptest::StepUntil(
        *session, [&] { return log.Contains("0002.json changed on disk but cannot be read"); }));
    Rewrite(levels / "0003.json", c.brokenLevel);
    ASSERT_TRUE(apptest::StepUntil(
        *session, [&] { return log.Contains("0003.json changed on disk but cannot be read"); }));
    EXPECT_TRUE(log.Contains(c.brokenLine)) << "the file, the entry and the field are named";
    const std::size_t runsBefore = session->Runs().Runs().size();
    ASSERT_TRUE(
        apptest::StepUntil(*session, [&] { return session->Runs().Runs().size() >= runsBefore + 1; }));
    EXPECT_TRUE(c.shortLevelInSlot2()) << "the last good level 2 is kept";
    session.reset();
    engine::SceneManager::ClearRegistry();
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, DataWatch,
    ::testing::Values(WatchCase{"Hole", "hole/levels",
                                R"({"name": "Short", "sets": [{"shape": "coins", "count": 4}]})",
                                R"({"sets": [{"shape": "coins", "count": 4}, {"shape": "hat"}]})",
                                "0003.json: sets[1].shape: unknown shape \"hat\"",
                                [] {
                                    const auto& levels = Gulfway::GenerationManager::GetLevels();
                                    return levels.size() > 1 && levels[1].obstaclesPrefabs.size() == 1;
                                }},
                      WatchCase{"Course", "course/levels",
                                R"({"name": "Short", "pieces": [{"kind": "Ground", "z": 0, "length": 30},
                                                   {"kind": "Finish", "z": 20}]})",
                                R"({"pieces": [{"kind": "Ground", "z": 0, "length": 30}]})",
                                "0003.json: missing-finish",
                                [] {
                                    const auto& levels = content::course::CourseLevels();
                                    return levels.size() > 1 && levels[1].name == "Short";
                                }}),
    [](const auto& param) { return std::string(param.param.scene); });

} // namespace
