// Data folders a player's machine may hand the game: read-only, unusable, full. Every scene
// plays from defaults, says once why nothing is saved, never plays on another scene's progress,
// the summary ends with what was not written, and what a killed run left half-written is removed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "game/flow/LevelsManager.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/app/AppProcess.h"
#include "tests/support/SmallDisk.h"

using apptest::RunStackrun;

namespace {

// Launches the game on data folders it can't use in the ordinary way, then checks the exit code,
// what it printed and which files remain. Four tests run the executable as a child process; the
// last opens sessions inside the test process, because it must plant a stored value through
// PlayerPrefs. Count turns "says it once" into a number, so a repeated notice fails as surely as a
// lacking one. Tests on a small disk skip themselves when it can't be mounted.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // Resumes after the whole match, so matches never overlap: "aa" is counted once in "aaa".
    // `part` must hold at least one character, since an empty one would match at the same place
    // for ever.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

TEST(OddFolders, AFreshReadOnlyDataFolderPlaysEverySceneWithOneNoticeNamingTheReason) {
    enginetest::SmallDisk disk("readonly");
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    ASSERT_TRUE(disk.SetReadOnly(true));
    for (const char* scene : {"Runner", "Hole", "Course"}) {
        SCOPED_TRACE(scene);
        const auto r = RunStackrun(
            {"--headless", "--mute", "--frames", "30", "--data-dir", disk.Path(), "--scene", scene});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("record: "), std::string::npos) << r.out;
        EXPECT_EQ(Count(r.err, "will not be saved"), 1u) << r.err;
        EXPECT_NE(r.err.find("Read-only file system"), std::string::npos) << r.err;
        // The message has to give the root cause, not a later error about a folder that couldn't
        // be created.
        EXPECT_EQ(r.err.find("No such file or directory"), std::string::npos) << r.err;
    }
}

TEST(OddFolders, AScenesProgressFolderThatIsAFileGivesItDefaultsNotAnotherScenesProgress) {
    const std::string dir = apptest::TempFolder("coursefile");
    // A plain file takes the name of the folder Course keeps its progress in, so opening anything
    // below it fails.
    std::ofstream(dir + "/course") << "not a folder";
    const auto r =
        RunStackrun({"--headless", "--mute", "--frames", "30", "--data-dir", dir, "--scene", "Course"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("'" + dir + "/course': Not a directory; progress is kept in memory only"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir + "/settings.db")) << "the runner's progress was opened";
    std::filesystem::remove_all(dir);
}

TEST(OddFolders, AFullDiskSaysEachFailedWriteOnceAndTheSummaryEndsWithWhatWasNotSaved) {
    enginetest::SmallDisk disk("fulldata");
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    disk.Fill();
    const auto r =
        RunStackrun({"--headless", "--mute", "--autoplay", "--frames", "3000", "--data-dir", disk.Path()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Two finished runs are needed first: with only one, a notice repeated for every run would
    // still be counted once.
    ASSERT_GE(Count(r.out, " succeeded at "), 2u) << r.out << "\n" << r.err;
    EXPECT_EQ(Count(r.err, "run picture"), 1u) << r.err;
    EXPECT_EQ(Count(r.err, "analytics: cannot write"), 1u) << r.err;
    const auto last = r.out.rfind("not saved: ");
    ASSERT_NE(last, std::string::npos) << r.out;
    const std::string line = r.out.substr(last);
    EXPECT_NE(line.find("change(s) of progress in " + disk.Path()), std::string::npos) << line;
    EXPECT_NE(line.find("run picture(s)"), std::string::npos) << line;
}

TEST(OddFolders, HalfWrittenFilesOfAKilledRunAreRemovedWhenTheFolderIsNextOpened) {
    const std::string dir = apptest::TempFolder("leftovers");
    const pid_t gone = ::fork();
    // _exit leaves the forked copy without running the test program's exit handlers or flushing
    // its copied buffers.
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    // Until it is waited for, an ended child still holds its process id, and would look alive to a
    // check by id.
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string dead = ".tmp-" + std::to_string(gone), alive = ".tmp-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir + "/data/screenshots");
    // Three leftovers should go and two should stay. What decides is the process id in the suffix
    // and whether this session writes to that place: shot.png is named by --screenshot, other.png
    // by nothing.
    for (const std::string& file :
         {"/data/screenshots/run-1.png" + dead, "/data/report.json" + dead,
          "/data/screenshots/run-2.png" + alive, "/shot.png" + dead, "/other.png" + dead})
        std::ofstream(dir + file) << "half";
    const auto r = RunStackrun({"--headless", "--mute", "--frames", "10", "--data-dir", dir + "/data",
                                "--screenshot", dir + "/shot.png", "--at-frame", "5"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir + "/data/screenshots/run-1.png" + dead));
    EXPECT_FALSE(std::filesystem::exists(dir + "/data/report.json" + dead));
    EXPECT_FALSE(std::filesystem::exists(dir + "/shot.png" + dead));
    EXPECT_TRUE(std::filesystem::exists(dir + "/data/screenshots/run-2.png" + alive)) << "a live process's";
    EXPECT_TRUE(std::filesystem::exists(dir + "/other.png" + dead)) << "not the game's to remove";
    std::filesystem::remove_all(dir);
}

TEST(OddFolders, AStoredLevelBelowZeroIsSummarisedAsNoneFinished) {
    const std::filesystem::path dir = apptest::TempFolder("negativelevel");
    stackrun::Options options;
    options.headless = true;
    options.mute = true;
    options.frames = 2;
    options.dataDir = (dir / "data").string();
    std::string error;
    {
        // The first session is there to have the store open when -5 is written. The block closes
        // it before the same folder is opened again.
        auto session = stackrun::GameSession::Open(options, error);
        ASSERT_TRUE(session) << error;
        engine::PlayerPrefs::SetInt(Gulfway::LevelsManager::levelIndexKey, -5);
        session->Run();
    }
    auto session = stackrun::GameSession::Open(options, error);
    ASSERT_TRUE(session) << error;
    session->Run();
    std::ostringstream out;
    session->PrintSummary(out);
    EXPECT_NE(out.str().find("(0 finished before"), std::string::npos) << out.str();
    // The session is destroyed before the registry is cleared and its folder deleted.
    session.reset();
    engine::SceneManager::ClearRegistry();
    std::filesystem::remove_all(dir);
}

} // namespace
