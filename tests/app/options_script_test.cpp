// Command line and script parsing of the game executable.
#include <gtest/gtest.h>

#include "app/Options.h"
#include "app/Script.h"
#include "tests/support/EngineTest.h"

using namespace stackrun;

// Checks the two text parsers, ParseOptions for the command line and ParseScript for input scripts
// and recordings, and then ScriptPlayer, which feeds parsed commands to the input system. Both
// parsers return an error string that is empty on success, so tests look at it before the values.
// Playback runs on the engine fixture and has a fixed order: apply a frame's commands, run that
// frame, then read the input state.
TEST(Options, ParsesEveryFlagAndPairsScreenshotsWithFrames) {
    const auto r =
        ParseOptions({"--headless",   "--frames",   "300",          "--seed",   "7",          "--data-dir",
                      "/tmp/x",       "--autoplay", "--screenshot", "a.png",    "--at-frame", "10",
                      "--screenshot", "b.png",      "--at-frame",   "20",       "--report",   "r.json",
                      "--mute",       "--scene",    "Kit",          "--policy", "random"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 300);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    // Each --at-frame belongs to the --screenshot before it, giving a.png at 10 and b.png at 20.
    ASSERT_EQ(r.options.screenshots.size(), 2u);
    EXPECT_EQ(r.options.screenshots[1].file, "b.png");
    EXPECT_EQ(r.options.screenshots[1].frame, 20);
    EXPECT_EQ(r.options.scene, "Kit");
    EXPECT_TRUE(r.options.mute);
    EXPECT_EQ(r.options.policy, content::BotPolicy::Random);
}

TEST(Options, BadCommandLinesGetOneLineErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Expected texts are fragments, so the rest of the wording may change. A picture at frame 100
    // of a 100-frame session is refused because frames count from 0 and the last one is 99.
    for (const Case& c :
         {Case{{"--bogus"}, "unknown option: --bogus"}, Case{{"--frames", "many"}, "--frames needs"},
          Case{{"--frames"}, "--frames needs"}, Case{{"--seed", "-1"}, "--seed needs"},
          Case{{"--policy", "steer"}, "--policy needs bot, none or random"},
          Case{{"--screenshot", "a.png"}, "has no --at-frame"},
          Case{{"--at-frame", "3"}, "must follow --screenshot"},
          Case{{"--script", "/no/such/file"}, "no such file"},
          Case{{"--levels", "/no/such/dir"}, "no such folder"},
          // A value that is the next option is missing, not a file named "--headless".
          Case{{"--report", "--headless"}, "--report needs a file"},
          Case{{"--data-dir", "--autoplay"}, "--data-dir needs"},
          Case{{"--screenshot", "--at-frame", "3"}, "--screenshot needs"},
          Case{{"--frames", "100", "--screenshot", "a.png", "--at-frame", "100"}, "is never reached"},
          Case{{"--levels", STACKRUN_SOURCE_DIR "/README.md"}, "is a file, not a folder"},
          Case{{"--script", STACKRUN_SOURCE_DIR "/assets"}, "is a folder, not a file"}}) {
        const auto r = ParseOptions(c.args);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

TEST(Script, ParsesCommandsSortedByFrameAndReportsTheBadLine) {
    const auto r = ParseScript("# start\nat 10 tap\nat 5 press 100 200  # finger down\nat 6 drag -12.5\n"
                               "at 7 drag 3 4\nat 8 release\nat 5 key R\n");
    ASSERT_EQ(r.error, "");
    // The file gives frames 10, 5, 6, 7, 8, 5, sorted to 5, 5, 6, 7, 8, 10. The tap written first
    // therefore ends up at index 5.
    ASSERT_EQ(r.commands.size(), 6u);
    EXPECT_EQ(r.commands[0].action, ScriptAction::Press);
    EXPECT_EQ(r.commands[1].action, ScriptAction::Key); // same frame: file order kept
    EXPECT_EQ(r.commands[1].key, engine::KeyCode::R);
    // A drag with a single number moves along x.
    EXPECT_EQ(r.commands[2].delta.x, -12.5f);
    EXPECT_EQ(r.commands[5].frame, 10);
    // A tap without coordinates leaves the position unset, which differs from a tap at (0, 0).
    EXPECT_FALSE(r.commands[5].position.has_value());

    // Covers bad frames, unknown words and keys, and wrong argument counts. nan and inf are listed
    // because common number parsers accept them as valid floats.
    for (const char* bad : {"at x tap", "tap 3", "at 1 jump", "at 1 key Nope", "at 1 keydown",
                            "at 1 keyup Q E", "at 1 keydown Nope", "at 1 drag", "at 1 tap 5", "at 1 drag nan",
                            "at 1 drag inf", "at 1 drag 2 -inf", "at 1 tap nan 3", "at 1 move 3",
                            "at 1 release 3", "at 1 focus maybe", "at 1 pause", "seed 3"}) {
        const auto b = ParseScript(std::string("at 0 tap\n") + bad);
        EXPECT_EQ(b.error.rfind("line 2: ", 0), 0u) << bad << " -> " << b.error;
        EXPECT_TRUE(b.commands.empty());
    }
}

TEST(Script, ARecordingsHeaderNamesItsSessionAndNeedsItsVersionAndScene) {
    const auto r = ParseScript("# made\nversion 1.2\nscene Hole\nseed 4000000000\nlevel 3\nscreen 540 960\n"
                               "frames 77\nat 2 move 10.5 20\nat 3 focus off\n");
    ASSERT_EQ(r.error, "");
    ASSERT_TRUE(r.recording.has_value());
    EXPECT_EQ(r.recording->version, "1.2");
    EXPECT_EQ(r.recording->scene, "Hole");
    // 4000000000 is above 2147483647, so a signed 32-bit seed could not hold it.
    EXPECT_EQ(r.recording->seed, 4000000000u);
    EXPECT_EQ(r.recording->level, 3);
    EXPECT_EQ(r.recording->screenWidth, 540);
    EXPECT_EQ(r.recording->frames, 77);
    ASSERT_EQ(r.commands.size(), 2u);
    EXPECT_EQ(r.commands[0].action, ScriptAction::Move);
    EXPECT_FALSE(ParseScript("at 0 tap\n").recording.has_value());
    // In turn: no scene, no version, a level below 1, a screen with one number, and a negative
    // seed.
    for (const char* bad : {"version 1\nat 0 tap\n", "scene Hole\n", "version 1\nscene Hole\nlevel 0\n",
                            "version 1\nscene Hole\nscreen 5\n", "version 1\nscene Hole\nseed -1\n"})
        EXPECT_NE(ParseScript(bad).error, "") << bad;
}

class ScriptPlayback : public enginetest::EngineTest {
protected:
    // Built from the fixture's runtime, which as a base class member exists before this one.
    engine::InputSystem input{runtime};
};

TEST_F(ScriptPlayback, FeedsPressDragReleaseAndKeysIntoTheFramesTheyName) {
    auto parsed = ParseScript("at 0 press 100 100\nat 1 drag 10\nat 1 drag 5 2\nat 2 release\nat 2 key S\n");
    ASSERT_EQ(parsed.error, "");
    ScriptPlayer player(parsed.commands);
    std::vector<std::size_t> events;
    for (int f = 0; f < 3; ++f) {
        // Must come before Frames, or the commands would show up one frame late.
        player.Apply(f, input);
        Frames(1);
        events.push_back(input.PointerEvents().size());
    }
    // Two drags in frame 1 stay two events instead of being merged; the key in frame 2 is not a
    // pointer event.
    EXPECT_EQ(events, (std::vector<std::size_t>{1, 2, 1}));
    // Drags add up from the press: x is 100 + 10 + 5 = 115, y is 100 + 0 + 2 = 102.
    EXPECT_EQ(engine::Input::MousePosition(), engine::Vector2(115, 102));
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::S));
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
    EXPECT_TRUE(player.Finished());
}

TEST_F(ScriptPlayback, AKeyDownHoldsTheKeyThroughEveryFrameUntilItsKeyUp) {
    auto parsed = ParseScript("at 1 keydown Q\nat 4 keyup Q\n");
    ASSERT_EQ(parsed.error, "");
    ScriptPlayer player(parsed.commands);
    // One character per frame, so a failure shows at which frame the state went wrong.
    std::string held, down, up;
    for (int f = 0; f < 6; ++f) {
        player.Apply(f, input);
        Frames(1);
        held += engine::Input::GetKey(engine::KeyCode::Q) ? 'H' : '.';
        down += engine::Input::GetKeyDown(engine::KeyCode::Q) ? 'D' : '.';
        up += engine::Input::GetKeyUp(engine::KeyCode::Q) ? 'U' : '.';
    }
    // The key is held in frames 1 to 3. In frame 4 it already reads as up, so held and up don't
    // overlap.
    EXPECT_EQ(held, ".HHH..");
    EXPECT_EQ(down, ".D....");
    EXPECT_EQ(up, "....U.");
}
