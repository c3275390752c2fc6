// The log: a line that reaches no sink and no stderr costs no heap; a sink still gets it whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/Debug.h"
#include "tests/platform/support/CountedNew.h"

using namespace engine;

TEST(DebugLog, ALineNobodyKeepsIsNotCopiedAndASinkStillGetsItWhole) {
    Debug::SetEchoToStderr(false);
    const std::string line(200, 'x'); // far longer than a string keeps inline
    long allocations = 0;
    {
        testalloc::CountAllocations count;
        EXPECT_FALSE(Debug::IsHeard(LogLevel::Exception));
        Debug::Log(line);
        Debug::LogError(line);
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
    {
        LogCapture capture;
        EXPECT_TRUE(Debug::IsHeard(LogLevel::Info));
        Debug::LogWarning(line);
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(capture.Entries()[0].message, line);
        EXPECT_EQ(capture.Entries()[0].level, LogLevel::Warning);
    }
    Debug::SetEchoToStderr(true);
    Debug::SetStderrLevel(LogLevel::Error);
    EXPECT_FALSE(Debug::IsHeard(LogLevel::Warning));
    EXPECT_TRUE(Debug::IsHeard(LogLevel::Error));
    Debug::SetStderrLevel(LogLevel::Info);
    const char* echo = std::getenv("STACKRUN_TEST_LOG"); // as the test fixture leaves it
    Debug::SetEchoToStderr(echo && *echo == '1');
}
