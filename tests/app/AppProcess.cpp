/*
 * Launches the executable under test with its output sent to files in a private folder, then turns
 * its end into a result. Starting and waiting are separate steps, so a test can act while the
 * child runs. The folder ties the two together and lasts until the wait has read it.
 */
#include "tests/app/AppProcess.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace apptest {
namespace {
// A file that can't be opened yields an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
std::atomic<int> gProcesses{0};
} // namespace

std::string TempFolder(const std::string& name) {
    // The process id separates concurrent test programs; a leftover folder under the same name is
    // emptied first.
    const auto dir =
        std::filesystem::temp_directory_path() / ("stackrun-test-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

RunningProcess StartStackrun(const std::vector<std::string>& args, const ProcessOptions& options) {
    RunningProcess process;
    process.dir = TempFolder("proc" + std::to_string(gProcesses++));
    const std::string outPath = process.dir + "/out.txt", errPath = process.dir + "/err.txt";
    std::vector<std::string> argv{STACKRUN_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers reach into argv's strings, so argv must stay unchanged until the exec.
    std::vector<char*> cargs;
    cargs.reserve(argv.size() + 1);
    for (auto& a : argv)
        cargs.push_back(a.data());
    cargs.push_back(nullptr);
    // Everything the child needs is prepared before fork; the child only makes system calls.
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Close-on-exec drops these descriptors at the exec, while the copies dup2 makes on 1 and 2
    // stay open.
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    process.pid = ::fork();
    if (process.pid == 0) {
        ::dup2(out, 1);
        ::dup2(err, 2);
        for (const std::string& e : options.environment) {
            // Splits at the first equals sign: "A=b=c" sets A to "b=c".
            const auto eq = e.find('=');
            if (eq == std::string::npos)
                ::unsetenv(e.c_str());
            else
                ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        if (options.addressSpaceLimit) {
            const rlimit limit{options.addressSpaceLimit, options.addressSpaceLimit};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        ::execv(STACKRUN_EXE, cargs.data());
        ::_exit(127);
    }
    ::close(out);
    ::close(err);
    return process;
}

ProcessResult Wait(RunningProcess& process) {
    ProcessResult result;
    if (process.pid > 0) {
        int status = 0;
        ::waitpid(process.pid, &status, 0);
        // A child killed by signal 9 gives 137; a failed exec shows as 127.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // Keeps a second call from waiting on a reaped pid.
        process.pid = -1;
    }
    result.out = Slurp(process.dir + "/out.txt");
    result.err = Slurp(process.dir + "/err.txt");
    std::filesystem::remove_all(process.dir);
    return result;
}

ProcessResult RunStackrun(const std::vector<std::string>& args, const ProcessOptions& options) {
    RunningProcess process = StartStackrun(args, options);
    return Wait(process);
}

} // namespace apptest
