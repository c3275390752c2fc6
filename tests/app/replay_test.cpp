// Recorded sessions: an autoplay session of each scene recorded and played again gives the same
// runs, report and run pictures; a recording is refused for another scene or version, and a
// session stopped by a signal still leaves a recording that plays to the same frame.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "content/Content.h"
#include "tests/app/AppProcess.h"
#include "tests/app/FolderTest.h"
#include "tests/app/ReportFile.h"

using apptest::ReadText;
using apptest::RunStackrun;

namespace {

// Records sessions with --record, plays them back with --script, and compares what both left
// behind: summary lines, reports and run pictures. The recording and its playback use separate
// data folders, so the helpers replace folder names and erase timings before texts are compared.
// Other tests alter a recording, stop a session by signal, or record in a window and play
// headless. Most checks compare for exact equality, so playback has to be deterministic.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // A replacement holding `from` is stepped over; one that does not is looked at again (",,," to ",").
    const std::size_t step = to.find(from) == std::string::npos ? 0 : to.size();
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + step))
        text.replace(at, from.size(), to);
}

// Erases each piece from `begin` up to and including the first `end` after it.
void ErasePieces(std::string& text, const std::string& begin, char end) {
    // The search resumes at the same index, because erasing has moved the following text up to it.
    for (std::size_t at = text.find(begin); at != std::string::npos; at = text.find(begin, at)) {
        const std::size_t stop = text.find(end, at + begin.size());
        // When `end` is not found, everything from `begin` on is erased.
        text.erase(at, stop == std::string::npos ? std::string::npos : stop + 1 - at);
    }
}

// The report without what a second run of the same session may differ in: the frame times, the
// start's duration and when the picture writer's thread finished each picture.
std::string ReportAsideFromTimes(const std::string& path, const std::string& dataDir) {
    std::string text = ReadText(path);
    // Stops at the first closing brace, so this works only while frameTimes holds no nested
    // object.
    ErasePieces(text, "\"frameTimes\":{", '}');
    ErasePieces(text, "\"first frame made ", '"');
    ErasePieces(text, "\"Screenshot written: ", '"');
    // Erasing whole strings leaves their commas behind: ["a","first frame made 9 ms"] becomes
    // ["a",]. Double commas have to go first: in ["a",,] the next step would remove just one comma
    // and leave ["a",].
    ReplaceAll(text, ",,", ",");
    ReplaceAll(text, ",]", "]");
    ReplaceAll(text, "[,", "[");
    ReplaceAll(text, dataDir, "DATA");
    return text;
}

// The run pictures a session wrote, by name.
std::vector<std::pair<std::string, std::string>> RunPictures(const std::string& dataDir) {
    std::vector<std::pair<std::string, std::string>> pictures;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir))
        if (entry.path().extension() == ".png")
            pictures.emplace_back(std::filesystem::relative(entry.path(), dataDir).string(),
                                  ReadText(entry.path().string()));
    // Directory iteration has no defined order, so two equal folders could otherwise compare as
    // different.
    std::sort(pictures.begin(), pictures.end());
    return pictures;
}

// The summary lines of the runs, without the data folder they name.
std::string Runs(const std::string& out, const std::string& dataDir) {
    // Only the run, record and progress lines are kept; anything else printed may differ between
    // the two sessions.
    std::string runs;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("run ", 0) == 0 || line.rfind("record: ", 0) == 0 ||
            line.rfind("progress: ", 0) == 0) {
            ReplaceAll(line, dataDir, "DATA");
            runs += line + "\n";
        }
    return runs;
}

using Replay = apptest::FolderTest;

TEST_F(Replay, AnAutoplaySessionOfEachScenePlaysAgainToTheSameReportAndPictures) {
    for (const auto& module : content::Modules()) {
        // A module without a bot can't play by itself, so there is no autoplay session to record.
        if (!module.makeBot) continue;
        SCOPED_TRACE(module.name);
        const std::string rec = dir + "/" + module.name + ".rec";
        // With a folder of its own, the playback can't pick up progress saved by the recorded
        // session.
        const std::string made = dir + "/made-" + module.name, played = dir + "/played-" + module.name;
        const auto first =
            RunStackrun({"--headless", "--autoplay", "--scene", module.name, "--seed", "7", "--level", "2",
                         "--data-dir", made, "--record", rec, "--report", made + ".json", "--mute"});
        ASSERT_EQ(first.exitCode, 0) << first.err;
        const std::string text = ReadText(rec);
        for (const std::string& line :
             {"scene " + module.name + "\n", std::string("seed 7\n"), std::string("level 2\n")})
            EXPECT_NE(text.find(line), std::string::npos) << line;
        // Played back as the recording says, whatever the command line's seed and level.
        const auto again = RunStackrun({"--headless", "--script", rec, "--seed", "99", "--data-dir", played,
                                        "--report", played + ".json", "--mute"});
        ASSERT_EQ(again.exitCode, 0) << again.err;
        EXPECT_EQ(Runs(again.out, played), Runs(first.out, made));
        // Equal summaries prove little if nothing was played, so a second run must have started.
        // The same reason stands behind the checks for a run in the report and for at least one
        // picture.
        EXPECT_NE(Runs(first.out, made).find("run 2:"), std::string::npos) << first.out;
        const std::string report = ReportAsideFromTimes(made + ".json", made);
        EXPECT_NE(report.find("\"runs\":[{"), std::string::npos) << report;
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both reports in full on a
        // mismatch.
        EXPECT_TRUE(ReportAsideFromTimes(played + ".json", played) == report) << "the reports differ";
        const auto pictures = RunPictures(made);
        EXPECT_FALSE(pictures.empty());
        EXPECT_TRUE(pictures == RunPictures(played)) << "the run pictures differ";
    }
}

TEST_F(Replay, ARecordingIsRefusedForAnotherSceneAnotherVersionOrWithTheBot) {
    const std::string rec = dir + "/hole.rec";
    // Here the input comes from a script while the session is being recorded, so the recording is
    // made from scripted input.
    const auto made =
        RunStackrun({"--headless", "--scene", "Hole", "--frames", "30", "--data-dir", dir + "/d", "--record",
                     rec, "--script", Script("at 5 tap\nat 9 drag 20 4\n"), "--mute"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::string text = ReadText(rec);
    EXPECT_NE(text.find("frames 30\n"), std::string::npos) << text;
    // The tap is recorded as a press with its position, not copied as the script's own line.
    EXPECT_NE(text.find("at 5 press "), std::string::npos) << text;

    const auto other =
        RunStackrun({"--headless", "--scene", "Runner", "--script", rec, "--data-dir", dir + "/d"});
    EXPECT_EQ(other.exitCode, 2);
    EXPECT_NE(other.err.find("is a recording of the scene Hole, not of Runner"), std::string::npos)
        << other.err;

    const auto bot = RunStackrun({"--headless", "--autoplay", "--script", rec, "--data-dir", dir + "/d"});
    EXPECT_EQ(bot.exitCode, 2);
    EXPECT_NE(bot.err.find("--autoplay"), std::string::npos) << bot.err;

    const std::string old = dir + "/old.rec";
    // Searching with the newline in front matches the word only at the start of a line.
    // versionLine is the index of that newline, so the search for the line's end starts one
    // further on.
    const std::size_t versionLine = text.find("\nversion ");
    ASSERT_NE(versionLine, std::string::npos) << text;
    // Only the version line is exchanged and the rest of the recording is kept, which leaves the
    // version as the one reason to refuse it.
    std::ofstream(old) << text.substr(0, versionLine) << "\nversion 0.0.1"
                       << text.substr(text.find('\n', versionLine + 1));
    const auto version = RunStackrun({"--headless", "--script", old, "--data-dir", dir + "/d"});
    EXPECT_EQ(version.exitCode, 2);
    EXPECT_NE(version.err.find("recorded by version 0.0.1"), std::string::npos) << version.err;
}

TEST_F(Replay, ASessionStoppedBySignalLeavesARecordingThatPlaysToTheSameFrame) {
    const std::string rec = dir + "/stopped.rec";
    // Fifty million frames can't be played in the 700 ms before the signal, so the session doesn't
    // end by itself first.
    auto process = apptest::StartStackrun({"--headless", "--autoplay", "--frames", "50000000", "--data-dir",
                                           dir + "/made", "--record", rec, "--report", dir + "/made.json",
                                           "--no-pictures", "--mute"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_EQ(::kill(process.pid, SIGTERM), 0);
    const auto stopped = apptest::Wait(process);
    // The shell's convention for a process ended by a signal: 128 + 15 = 143 for SIGTERM.
    EXPECT_EQ(stopped.exitCode, 128 + SIGTERM) << stopped.err;
    const auto made = apptest::ReadReport(dir + "/made.json");
    // Where the signal lands differs from run to run, so the frame count is taken from the report.
    // Zero frames would mean it was stopped before playing anything.
    ASSERT_GT(made.frames, 0);
    EXPECT_NE(ReadText(rec).find("frames " + std::to_string(made.frames) + "\n"), std::string::npos);

    // No --frames is given, so the length has to come from the recording.
    const auto again = RunStackrun({"--headless", "--script", rec, "--data-dir", dir + "/played", "--report",
                                    dir + "/played.json", "--no-pictures", "--mute"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const auto played = apptest::ReadReport(dir + "/played.json");
    EXPECT_EQ(played.frames, made.frames);
    EXPECT_EQ(played.runs.size(), made.runs.size());
    // An exact comparison on purpose: even a small drift in the simulation would show in the
    // runner's position.
    EXPECT_EQ(played.playerZ, made.playerZ);
}

} // namespace

TEST_F(Replay, ASessionRecordedInAWindowPlaysHeadlessToTheSameRuns) {
    const std::string rec = dir + "/window.rec";
    // There is no --headless here, so this session opens a window. Both ways of starting it below
    // share these arguments.
    const std::vector<std::string> args = {"--autoplay",       "--frames", "480", "--data-dir",
                                           dir + "/made",      "--record", rec,   "--report",
                                           dir + "/made.json", "--mute"};
    apptest::ProcessResult made;
    // A real display is preferred, then a virtual one through xvfb-run; with neither, the test is
    // skipped.
    if (RunStackrun({"--check-display"}).exitCode == 0) {
        made = RunStackrun(args);
    } else if (std::system("command -v xvfb-run >/dev/null 2>&1") == 0) {
        // The GL driver's blocks read as leaks at exit (see the rendering tests); the folder is ours.
        std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a '" STACKRUN_EXE "'";
        // Single quotes keep the shell from splitting a path at spaces. An argument must not
        // contain a single quote itself.
        for (const auto& arg : args)
            command += " '" + arg + "'";
        // std::system returns a wait status, not a plain exit code, so it is reduced to 0 or 1.
        // Output is discarded, which leaves made.err empty on this path.
        made.exitCode = std::system((command + " >/dev/null 2>&1").c_str()) == 0 ? 0 : 1;
    } else {
        GTEST_SKIP() << "no display and no xvfb-run";
    }
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const auto again = RunStackrun({"--headless", "--script", rec, "--data-dir", dir + "/played", "--report",
                                    dir + "/played.json", "--no-pictures", "--mute"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const auto window = apptest::ReadReport(dir + "/made.json");
    const auto headless = apptest::ReadReport(dir + "/played.json");
    EXPECT_EQ(headless.frames, window.frames);
    // With no runs the loop below would compare nothing and still pass.
    ASSERT_FALSE(window.runs.empty());
    // Has to be an ASSERT, because the loop uses one index for both lists and would read past the
    // end of a shorter one.
    ASSERT_EQ(headless.runs.size(), window.runs.size());
    for (std::size_t i = 0; i < window.runs.size(); ++i) {
        EXPECT_EQ(headless.runs[i].outcome, window.runs[i].outcome) << i;
        EXPECT_EQ(headless.runs[i].endFrame, window.runs[i].endFrame) << i;
        EXPECT_EQ(headless.runs[i].coins, window.runs[i].coins) << i;
    }
    EXPECT_EQ(headless.playerZ, window.playerZ);
}
