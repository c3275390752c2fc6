// The executable under the events a player's machine sends it: stop signals at any moment, a
// full disk under its screenshots and report.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/GameApp.h"
#include "app/Report.h"
#include "platform/app/OffscreenRenderer.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/JsonUtility.h"
#include "platform/storage/PngDecoder.h"
#include "tests/app/AppProcess.h"
#include "tests/support/SmallDisk.h"

using apptest::RunStackrun;

namespace {

// Polls every 10 ms for at most 2000 rounds, about 20 seconds, so a process that never gets that
// far ends the wait with false. The final check also catches a file that appeared during the last
// sleep.
bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 2000 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return std::filesystem::exists(path);
}

// Each case starts a fresh process in its own folder, waits for a sign that it is booting, sends
// the signal and then checks the status, both output streams and the report.
TEST(Reliability, AStopSignalEndsTheRunWithItsSummaryReportAndStatus) {
    struct Case {
        int signal;
        int delayMs; // after the settings file appears (the game is booting)
    };
    // The delays spread the signal from the start of booting to well into play, since the handling
    // must hold at either moment.
    for (const Case& c : {Case{SIGTERM, 0}, Case{SIGTERM, 300}, Case{SIGINT, 20}, Case{SIGINT, 900}}) {
        SCOPED_TRACE("signal " + std::to_string(c.signal) + " after " + std::to_string(c.delayMs) + " ms");
        const std::string dir = apptest::TempFolder("signal");
        const std::string report = dir + "/report.json";
        // Fifty million frames are far more than the run can play before the signal, so only the
        // signal can end it.
        auto process = apptest::StartStackrun({"--headless", "--autoplay", "--frames", "50000000",
                                               "--data-dir", dir, "--report", report, "--mute"});
        ASSERT_TRUE(WaitForFile(dir + "/settings.db"));
        std::this_thread::sleep_for(std::chrono::milliseconds(c.delayMs));
        ASSERT_EQ(::kill(process.pid, c.signal), 0);
        const auto r = apptest::Wait(process);
        // This is the shell's convention for a process ended by a signal: SIGTERM is 15 and gives
        // 143, SIGINT is 2 and gives 130.
        EXPECT_EQ(r.exitCode, 128 + c.signal) << r.err;
        EXPECT_NE(r.out.find("record: "), std::string::npos) << r.out;
        EXPECT_NE(r.err.find("stopped by signal " + std::to_string(c.signal)), std::string::npos) << r.err;
        std::ifstream in(report);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        // Stops here when the report is missing or empty, so that the parser is not handed empty
        // text.
        ASSERT_FALSE(text.empty());
        const auto parsed = engine::JsonUtility::FromJson<stackrun::Report>(text);
        // A count below the requested one shows that the report describes the interrupted run.
        EXPECT_LT(parsed.frames, 50000000);
        std::filesystem::remove_all(dir);
    }
}

// The first process keeps the data folder in use in the background while the second runs to its
// end on the same folder.
TEST(Reliability, ASecondGameOnTheSameDataFolderSaysItWillNotSave) {
    const std::string dir = apptest::TempFolder("twoprocesses");
    auto first = apptest::StartStackrun(
        {"--headless", "--autoplay", "--frames", "50000000", "--data-dir", dir, "--mute"});
    // Without this wait the second process could reach the folder first, and the warning would
    // come from the wrong one.
    ASSERT_TRUE(WaitForFile(dir + "/settings.db"));
    const auto second = RunStackrun({"--headless", "--frames", "30", "--data-dir", dir, "--mute"});
    // Not being able to save is a warning, not a failure: the second game still plays its 30
    // frames and exits with 0.
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.err.find("another stackrun process is using"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("changes will not be saved"), std::string::npos) << second.err;
    ::kill(first.pid, SIGTERM);
    // Waiting for the first process also makes sure that nobody still writes into the folder when
    // it is removed.
    EXPECT_EQ(apptest::Wait(first).exitCode, 128 + SIGTERM);
    std::filesystem::remove_all(dir);
}

// The same command runs twice, first with the disk full and then with room, so the only difference
// between failure and success is the space.
TEST(Reliability, AScreenshotOnAFullDiskIsReportedUnwrittenAndLeavesNoPartialFile) {
    enginetest::SmallDisk disk("fulldisk", std::size_t{1024} * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    // The data folder lies outside the small disk, so the full disk hits the screenshot and not
    // the settings.
    const std::string data = apptest::TempFolder("fulldisk-data");
    const std::string shot = disk.Path() + "/shot.png";
    disk.Fill();
    const auto full = RunStackrun({"--headless", "--frames", "10", "--data-dir", data, "--screenshot", shot,
                                   "--at-frame", "5", "--mute"});
    EXPECT_EQ(full.exitCode, 1) << full.err;
    EXPECT_NE(full.out.find("screenshot not written: " + shot), std::string::npos) << full.out;
    // The failure line reads "screenshot not written: ", which does not contain "screenshot: ", so
    // this search finds only a false claim of success.
    EXPECT_EQ(full.out.find("screenshot: " + shot), std::string::npos) << full.out;
    // Only the file that fills the disk may remain. Checking every entry also catches a partial
    // picture under a temporary name.
    for (const auto& entry : std::filesystem::directory_iterator(disk.Path()))
        EXPECT_EQ(entry.path().filename(), "filler") << "left behind: " << entry.path();
    // The same run with room: written whole and listed.
    disk.Free();
    const auto ok = RunStackrun({"--headless", "--frames", "10", "--data-dir", data, "--screenshot", shot,
                                 "--at-frame", "5", "--mute"});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_NE(ok.out.find("screenshot: " + shot), std::string::npos) << ok.out;
    std::ifstream png(shot, std::ios::binary);
    // A PNG file starts with one non-text byte followed by the letters PNG, so the comparison
    // skips the first byte.
    char signature[4] = {};
    png.read(signature, 4);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::filesystem::remove_all(data);
}

TEST(Reliability, AReportThatCannotBeWrittenKeepsTheOldOneAndFailsTheRun) {
    enginetest::SmallDisk disk("fullreport");
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    const std::string data = apptest::TempFolder("fullreport-data");
    const std::string report = disk.Path() + "/report.json";
    // The old report has to be written before the disk is filled, or there would be nothing to
    // preserve.
    std::ofstream(report) << "{\"old\":true}\n";
    disk.Fill();
    const auto r =
        RunStackrun({"--headless", "--frames", "30", "--data-dir", data, "--report", report, "--mute"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot write the report"), std::string::npos) << r.err;
    std::ifstream in(report);
    // The old text must survive byte for byte, which rules out opening the report for truncation
    // before the new one is known to fit.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "{\"old\":true}\n");
    std::filesystem::remove_all(data);
}

} // namespace

namespace {

// Neither --headless nor --frames is passed: the program must find out by itself that there is no
// display, and must also end by itself.
TEST(Reliability, ADisplayVariableWithNoServerFallsBackToHeadlessWithOneLine) {
    const std::string dir = apptest::TempFolder("nodisplay");
    const auto r =
        RunStackrun({"--data-dir", dir, "--mute"}, {.environment = {"DISPLAY=:77", "WAYLAND_DISPLAY"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("no display answers (DISPLAY=:77 does not answer"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("record: "), std::string::npos) << "a bounded headless run, with its summary";
    // The same environment gives a different status here: a game falls back and succeeds, while
    // the explicit display check reports the absence with 1.
    const auto check = RunStackrun({"--check-display"}, {.environment = {"DISPLAY=:77", "WAYLAND_DISPLAY"}});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_NE(check.err.find("DISPLAY=:77"), std::string::npos) << check.err;
    std::filesystem::remove_all(dir);
}

// The session is opened inside the test process, because the state of the renderer service can
// only be asked of a live runtime.
TEST(Reliability, AHeadlessRunThatRendersNothingMakesNoGlContext) {
    const std::filesystem::path dir = apptest::TempFolder("nocontext");
    stackrun::Options options;
    options.headless = true;
    options.mute = true;
    options.frames = 120;
    options.dataDir = dir.string();
    std::string error;
    auto session = stackrun::GameSession::Open(options, error);
    ASSERT_TRUE(session) << error;
    session->Run();
    const auto* offscreen = session->GetRuntime().GetService<engine::OffscreenRenderer>();
    ASSERT_NE(offscreen, nullptr);
    // The service is registered but has not been opened, so a context is made on demand and not at
    // start.
    EXPECT_FALSE(offscreen->IsOpen());
    // The session goes first, then the global scene registry is cleared for later tests, and the
    // data folder is removed last.
    session.reset();
    engine::SceneManager::ClearRegistry();
    std::filesystem::remove_all(dir);
}

TEST(Reliability, ARunPictureThatCannotBeWrittenIsLoggedAndNotListedAndTheNextOneIs) {
    const std::string dir = apptest::TempFolder("pictures");
    const std::filesystem::path shots = std::filesystem::path(dir) / "screenshots";
    std::filesystem::create_directories(shots / "run-1.png" / "inside"); // the rename into place fails
    // The frame count must leave room for at least two finished runs, because the second run's
    // picture is the one that has to succeed.
    const auto r = RunStackrun({"--headless", "--autoplay", "--frames", "1800", "--data-dir", dir, "--mute"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The bare name is searched for, so the blocked picture may not appear in the summary in any
    // wording.
    EXPECT_EQ(r.out.find("run-1.png"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("run picture '" + (shots / "run-1.png").string() + "' could not be written"),
              std::string::npos)
        << r.err;
    const auto second = shots / "run-2.png";
    ASSERT_NE(r.out.find("screenshot: " + second.string()), std::string::npos) << r.out;
    const auto picture = engine::PngDecoder::DecodeFile(second);
    ASSERT_TRUE(picture) << picture.Error();
    EXPECT_EQ(picture.Value()->Width(), 540);
    EXPECT_EQ(picture.Value()->Height(), 960);
    // A picture is written under a temporary name first. When the move into place fails, that
    // temporary file has to be removed as well.
    for (const auto& entry : std::filesystem::directory_iterator(shots))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    std::filesystem::remove_all(dir);
}

#if !defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves terabytes of shadow memory, so the limit applies to plain builds.
TEST(Reliability, AHeadlessAutoplayRunWithItsPicturesFitsInAGigabyteOfAddressSpace) {
    const std::string dir = apptest::TempFolder("ulimit");
    // The limit is 1,000,000 × 1024 = 1,024,000,000 bytes, slightly below a full gibibyte.
    const auto r = RunStackrun({"--headless", "--autoplay", "--frames", "1200", "--data-dir", dir, "--mute"},
                               {.addressSpaceLimit = 1'000'000ull * 1024, .environment = {"LP_NUM_THREADS"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The listed picture shows that rendering really took place under the limit and was not
    // skipped for want of memory.
    EXPECT_NE(r.out.find("screenshot: " + dir + "/screenshots/run-1.png"), std::string::npos) << r.out;
    std::filesystem::remove_all(dir);
}
#endif

} // namespace
