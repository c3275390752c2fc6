// --watch: a level image rewritten while the game runs is laid out at the next reset (the run
// after it plays the new level), and one rewritten unreadable or failing check is reported with
// the old level kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/GameApp.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelTiles.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/PngEncoder.h"
#include "tests/app/AppProcess.h"
#include "tests/app/SessionSteps.h"
#include "tests/app/WatchedLevels.h"

namespace fs = std::filesystem;

namespace {

// Water across the road three columns ahead: the run on it is lost.
engine::Texture DrowningLevel() {
    engine::Texture t(14, 4, engine::Color32(0, 0, 0, 0));
    for (int lane = 0; lane < 4; ++lane)
        t.SetPixel(3, lane, LevelTiles::WaterColor);
    t.SetPixel(12, 3, LevelTiles::FinishColor);
    return t;
}

} // namespace

TEST(Watch, ALevelRewrittenIsLaidOutAtTheNextResetAndABrokenOneKeepsTheOld) {
    const fs::path dir = apptest::TempFolder("watch");
    const fs::path levels = dir / "levels";
    const stackrun::Options options =
        apptest::WatchedCopy(dir, "levels", {"0001.png", "0002.png", "0003.png"}, 60 * 60 * 3);
    engine::LogCapture log;
    std::string error;
    auto session = stackrun::GameSession::Open(options, error);
    ASSERT_TRUE(session) << error;
    ASSERT_TRUE(apptest::StepUntil(*session, [&] { return !session->Runs().Runs().empty(); }));

    // Level 2 redrawn while level 1 is played: the next reset lays it out, and it drowns the run.
    apptest::RewriteForWatcher(levels / "0002.png", [&] {
        ASSERT_TRUE(engine::PngEncoder::WriteFile(DrowningLevel(), levels / "0002.png"));
    });
    ASSERT_TRUE(apptest::StepUntil(
        *session, [&] { return log.Contains("0002.png changed on disk; it is laid out again"); }));
    ASSERT_TRUE(apptest::StepUntil(*session, [&] {
        const auto& runs = session->Runs().Runs();
        return runs.size() >= 2 && !runs[1].Going();
    }));
    const auto& runs = session->Runs().Runs();
    EXPECT_TRUE(runs[0].Won());
    EXPECT_EQ(runs[1].level, 2);
    EXPECT_TRUE(runs[1].Lost()) << "the redrawn level was played";
    ASSERT_TRUE(LevelLoader::_instance.Get());
    EXPECT_EQ(LevelLoader::_instance->levels[1]->Width(), 14);

    // Broken edits: bytes that are no image, then an image without a finish.
    apptest::RewriteForWatcher(levels / "0002.png",
                               [&] { std::ofstream(levels / "0002.png", std::ios::binary) << "not a png"; });
    ASSERT_TRUE(apptest::StepUntil(
        *session, [&] { return log.Contains("0002.png changed on disk but cannot be read"); }));
    apptest::RewriteForWatcher(levels / "0003.png", [&] {
        ASSERT_TRUE(engine::PngEncoder::WriteFile(engine::Texture(14, 4, engine::Color32(0, 0, 0, 0)),
                                                  levels / "0003.png"));
    });
    ASSERT_TRUE(apptest::StepUntil(
        *session, [&] { return log.Contains("0003.png changed on disk but cannot be read"); }));
    EXPECT_TRUE(log.Contains("no finish")) << "the reason is named";
    for (int i = 0; i < 300 && session->Step(); ++i) {
    }
    EXPECT_EQ(LevelLoader::_instance->levels[1]->Width(), 14) << "the last good level 2 is kept";
    EXPECT_GT(LevelLoader::_instance->levels[2]->Width(), 14) << "the shipped level 3 is kept";
    session.reset();
    engine::SceneManager::ClearRegistry();
    fs::remove_all(dir);
}
