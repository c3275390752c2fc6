// Bots that would stand still: the chooser's autoplay picks a scene and plays it, and a bot's
// stall watch asks for another action after 10 s without progress (and only then).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/common/StallWatch.h"
#include "tests/app/AppProcess.h"

namespace {

TEST(StalledBots, TheChoosersAutoplayPicksASceneAndPlaysIt) {
    for (const char* seed : {"1", "3"}) {
        SCOPED_TRACE(seed);
        const std::string dir = apptest::TempFolder("chooserbot");
        const auto r =
            apptest::RunStackrun({"--headless", "--mute", "--autoplay", "--no-pictures", "--scene",
                                  "MainScene", "--seed", seed, "--frames", "6000", "--data-dir", dir});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("run 1: "), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("record: 0 won, 0 lost"), std::string::npos) << r.out;
        std::filesystem::remove_all(dir);
    }
}

TEST(StalledBots, AStallWatchFiresAfterItsFramesWithoutProgressAndAgainAfterAsManyMore) {
    content::StallWatch watch(600);
    int fired = 0;
    for (int frame = 0; frame < 5000; ++frame) // moving all along
        fired += watch.Stalled(frame) ? 1 : 0;
    EXPECT_EQ(fired, 0);
    int firstAt = -1;
    for (int frame = 0; frame < 1300; ++frame)
        if (watch.Stalled(-1)) {
            if (firstAt < 0) firstAt = frame;
            ++fired;
        }
    EXPECT_EQ(firstAt, 600) << "10 s of frames after the last change";
    EXPECT_EQ(fired, 2);
}

} // namespace
