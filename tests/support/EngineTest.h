// EngineTest: a fresh engine runtime per test, stepped headless at 1/60 s, with the log
// captured (echo to stderr with STACKRUN_TEST_LOG=1).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/HeadlessDriver.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"

namespace enginetest {

/// Records lines in order; components under test append to it.
struct Trace {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    [[nodiscard]] std::string Joined() const;
    void Clear() { lines.clear(); }
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    /// Runs `n` frames of driver.FrameTime().
    void Frames(int n) { driver.Run(n); }

    Trace trace; // declared first: components still alive at teardown may write to it
    engine::LogCapture log;
    engine::Runtime runtime;
    engine::HeadlessDriver driver{runtime};
};

} // namespace enginetest
