// Runs the game executable as a child process and collects its exit status and output.
#pragma once

#include <string>
#include <vector>

namespace apptest {

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Runs STACKRUN_EXE with `args` (no shell), waiting for it to end.
[[nodiscard]] ProcessResult RunStackrun(const std::vector<std::string>& args);

/// A fresh empty folder under the temporary folder, removed by the caller when wanted.
[[nodiscard]] std::string TempFolder(const std::string& name);

} // namespace apptest
