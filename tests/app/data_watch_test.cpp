// --watch for the games whose levels are JSON files: a level file rewritten while the game
// runs is laid out at the next reset (the run after it plays the new level), and one rewritten
// unreadable or unplayable is reported, naming the file, the entry and the field, with the old
// level kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/GameApp.h"
#include "content/course/CourseLevels.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "template/settings/GenerationManager.h"
#include "tests/app/AppProcess.h"
#include "tests/app/SessionSteps.h"
#include "tests/app/WatchedLevels.h"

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

// Rewrites `file` with `text` so that the watcher sees it.
void Rewrite(const fs::path& file, const char* text) {
    apptest::RewriteForWatcher(file,
                               [&] { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; });
}

class DataWatch : public ::testing::TestWithParam<WatchCase> {};

TEST_P(DataWatch, ALevelFileRewrittenIsLaidOutAtTheNextResetAndABrokenOneKeepsTheOld) {
    const WatchCase& c = GetParam();
    const fs::path dir = apptest::TempFolder(std::string("watch_") + c.scene);
    const fs::path levels = dir / "levels";
    stackrun::Options options =
        apptest::WatchedCopy(dir, c.folder, {"0001.json", "0002.json", "0003.json"}, 60 * 60 * 5);
    options.scene = c.scene;
    engine::LogCapture log;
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
