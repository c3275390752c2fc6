// A test of the executable with a temporary folder of its own (named after the test, removed
// after it) and a script file for --script written into it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/AppProcess.h"

namespace apptest {

class FolderTest : public ::testing::Test {
protected:
    std::string dir = TempFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    void TearDown() override { std::filesystem::remove_all(dir); }
    /// Writes `text` to "<dir>/script.txt" and returns its path.
    std::string Script(const std::string& text) {
        const std::string path = dir + "/script.txt";
        std::ofstream(path) << text;
        return path;
    }
};

} // namespace apptest
