// Runs the game executable as a child process and collects its exit status and output.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace apptest {

struct ProcessResult {
    int exitCode = -1; ///< the exit status, or 128 + the signal that ended the process
    std::string out;
    std::string err;
};

struct ProcessOptions {
    /// Limit of the child's address space, bytes (RLIMIT_AS); 0 = none.
    std::uint64_t addressSpaceLimit = 0;
    /// "NAME=VALUE" set in the child's environment, or "NAME" to remove it.
    std::vector<std::string> environment;
};

/// A started child; Wait collects it.
struct RunningProcess {
    pid_t pid = -1;
    std::string dir; ///< holds its captured output
};

/// Starts STACKRUN_EXE with `args` (no shell).
[[nodiscard]] RunningProcess StartStackrun(const std::vector<std::string>& args,
                                           const ProcessOptions& options = {});
/// Waits for `process` to end and reads its output.
[[nodiscard]] ProcessResult Wait(RunningProcess& process);
/// Runs STACKRUN_EXE with `args` (no shell), waiting for it to end.
[[nodiscard]] ProcessResult RunStackrun(const std::vector<std::string>& args,
                                        const ProcessOptions& options = {});

/// A fresh empty folder under the temporary folder, removed by the caller when wanted.
[[nodiscard]] std::string TempFolder(const std::string& name);

} // namespace apptest
