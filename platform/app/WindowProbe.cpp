/*
 * Answers whether a game window can be had, with a reason in plain text when it can't. The
 * in-process test goes from cheap to costly, display, then library, then a real hidden window, and
 * stops at the first failure. The child test runs another program with its stderr on a pipe and
 * turns its exit status and first line into the same kind of answer. The two limit checks only
 * read RLIMIT_AS, so a caller can use them to choose between the tests. Nothing is kept between
 * calls.
 */
#include "platform/app/WindowProbe.h"

#include <SDL2/SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/app/DisplayProbe.h"
#include "platform/app/GlDriverModules.h"
#include "platform/render/gles/GlesContext.h"
#include "platform/render/sdl/SdlLibrary.h"

extern char** environ;

namespace engine {

bool WindowProbe::LibraryLoads(std::string* why) {
    if (SdlLibrary::Load()) return true;
    if (why) *why = "no window library: " + SdlLibrary::LoadError();
    return false;
}

bool WindowProbe::CanOpenWindow(std::string* why) {
    std::string reason;
    auto fail = [&](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    if (!DisplayProbe::Answers(&reason))
        return fail(reason.empty() ? "no display (DISPLAY and WAYLAND_DISPLAY are unset)" : reason);
    if (!LibraryLoads(why)) return false;
    // Video started first, so the hidden window below is made on the display, not off it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL video init: ") + SDL_GetError());
    std::string error;
    // Outlives the block below, whose end destroys the context while SDL's video is still running.
    bool made = false;
    {
        auto context =
            GlesContext::Create({.title = "probe", .width = 16, .height = 16, .visible = false}, &error);
        made = context != nullptr;
        if (made) KeepGlDriverLoaded(); // as any window does: the driver's blocks stay reachable
    }
    GlesContext::EndThread();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!made) return fail("no GL context: " + error);
    return true;
}

bool WindowProbe::AddressSpaceLimited() {
    rlimit limit{};
    return ::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

bool WindowProbe::RoomForWindow(std::string* why) {
    rlimit limit{};
    // An unreadable limit counts as none. A 1536 MiB limit fails against the 2048 MiB minimum;
    // exactly 2048 MiB passes.
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= MinWindowAddressSpace)
        return true;
    if (why)
        *why = "the address-space limit (" + std::to_string(limit.rlim_cur >> 20) + " MiB) is below the " +
               std::to_string(MinWindowAddressSpace >> 20) + " MiB a window's GL driver is given";
    return false;
}

bool WindowProbe::CanOpenWindowInChild(const std::filesystem::path& executable, std::string* why) {
    auto fail = [&](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return fail(std::string("cannot ask a child: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Descriptor 2 made by dup2 stays open across exec, while both original pipe ends close there
    // by O_CLOEXEC.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    std::string program = executable.string(), flag = "--check-display";
    std::vector<char*> argv = {program.data(), flag.data(), nullptr};
    std::string mark = std::string(ChildVariable) + "=1";
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    env.push_back(mark.data());
    env.push_back(nullptr);
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), env.data());
    // This process must also close its write end, or the read loop would never see end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return fail("cannot ask a child: " + std::string(std::strerror(spawned)));
    }
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        // Past the cap the output is still read but dropped, so a talkative child can't block on a
        // full pipe and never exit.
        if (said.size() < 4096) said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    // The child's first line past its program name is its reason.
    std::string line = said.substr(0, said.find('\n'));
    // "stackrun: no GL context: x" becomes "no GL context: x", as only the first colon is cut at.
    if (const auto colon = line.find(": "); line.starts_with("stackrun: ") && colon != std::string::npos)
        line = line.substr(colon + 2);
    if (WIFSIGNALED(status))
        return fail("the GL driver ended a test window with signal " + std::to_string(WTERMSIG(status)) +
                    (line.empty() ? "" : " (" + line + ")"));
    return fail(line.empty() ? "a test window could not be made" : line);
}

} // namespace engine
