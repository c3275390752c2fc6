// stackrun_soak: the autoplay bot plays for a long time in one process (no pictures) while the
// resident memory is sampled, to show that nothing piles up run after run. scripts/soak builds
// and runs it; exit status 1 when memory grew by more than the allowed amount.
//
//   stackrun_soak [FRAMES (1000000)] [FROM (100000)] [ALLOWED_MB (2)]
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameApp.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    const int from = argc > 2 ? std::atoi(argv[2]) : 100'000;
    const double allowedMb = argc > 3 ? std::atof(argv[3]) : 2.0;
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // one line at a time, also into a pipe or a file
    const auto dir = std::filesystem::temp_directory_path() / ("stackrun-soak-" + std::to_string(getpid()));
    stackrun::Options options;
    options.headless = true;
    options.autoplay = true;
    options.mute = true;
    options.runPictures = false;
    options.frames = frames;
    options.dataDir = dir.string();
    std::string error;
    auto session = stackrun::GameSession::Open(options, error);
    if (!session) {
        std::fprintf(stderr, "stackrun_soak: %s\n", error.c_str());
        return 2;
    }
    double atFrom = 0;
    const int every = std::max(1, frames / 10);
    while (session->Step()) {
        const int frame = session->Frames();
        if (frame == from) atFrom = ResidentMb();
        if (frame % every == 0) {
            // The counts say where memory went if it grows: objects, colliders, bodies.
            auto& runtime = session->GetRuntime();
            const auto* physics = runtime.GetService<engine::PhysicsWorld>();
            // Heap in use (arena and mapped blocks) and free arena space against resident memory: a
            // leak grows the first, fragmentation the second.
            const struct mallinfo2 heap = mallinfo2();
            constexpr double kMb = 1024.0 * 1024.0;
            std::printf(
                "frame %8d: resident %.2f MB (heap in use %.2f MB, mapped %.2f MB, free %.2f MB), %zu runs, "
                "%zu objects, %zu colliders, %zu bodies\n",
                frame, ResidentMb(), static_cast<double>(heap.uordblks) / kMb,
                static_cast<double>(heap.hblkhd) / kMb, static_cast<double>(heap.fordblks) / kMb,
                session->Runs().Runs().size(), runtime.ObjectCount(), physics ? physics->ColliderCount() : 0,
                physics ? physics->BodyCount() : 0);
        }
    }
    const double atEnd = ResidentMb();
    const auto runs = session->Runs().Runs().size();
    session.reset();
    std::filesystem::remove_all(dir);
    const double growth = atEnd - atFrom;
    std::printf("soak: %d frames, %zu runs; resident %.2f MB at frame %d, %.2f MB at the end: %+.2f MB "
                "(allowed %.1f)\n",
                frames, runs, atFrom, from, atEnd, growth, allowedMb);
    return growth <= allowedMb ? 0 : 1;
}
