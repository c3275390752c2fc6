// The GLES backend's messages from a thread that builds a backend for the game: held until the
// game's thread replays them, in order and at their level; on the game's thread, logged at once.
#include <gtest/gtest.h>

#include <thread>

#include "platform/render/gles/GlesLog.h"
#include "tests/support/EngineTest.h"

using namespace engine;

class GlesLogTest : public enginetest::EngineTest {};

TEST_F(GlesLogTest, AnotherThreadsMessagesWaitForTheGameThreadAndKeepTheirOrderAndLevel) {
    GlesLogCapture::Entries caught;
    std::thread builder([&] {
        GlesLogCapture capture;
        GlesLog(LogLevel::Error, "Shader 'Lit' does not link");
        GlesLog(LogLevel::Warning, "Mesh 'M' has 4 indices");
        caught = capture.Take();
    });
    builder.join();
    EXPECT_TRUE(log.Entries().empty()) << "nothing reaches the log from the builder's thread";
    ASSERT_EQ(caught.size(), 2u);
    GlesLogCapture::Replay(caught);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].message, "Shader 'Lit' does not link");
    EXPECT_EQ(log.Entries()[1].level, LogLevel::Warning);

    GlesLog(LogLevel::Error, "OpenGL ES error 1282 while drawing a frame");
    EXPECT_EQ(log.Count("OpenGL ES error 1282", LogLevel::Error), 1u) << "the game's own thread logs at once";
}
