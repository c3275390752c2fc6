// The level tool's cost on a shipped level: checking an image, drawing its preview, and one
// playtest run (a whole headless game session, the bot playing the level to its end).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/leveltool/PlaySession.h"
#include "content/Content.h"
#include "content/runner/levels/LevelCheck.h"
#include "content/runner/levels/LevelPreview.h"
#include "content/runner/levels/Playtest.h"
#include "platform/core/Debug.h"
#include "platform/storage/PngDecoder.h"

namespace {

// Joins the name to the levels folder under the default assets directory; it does not check that
// the file exists, so a missing level first shows up when the file is decoded.
std::filesystem::path Level(const char* name) {
    return content::DefaultAssetsDir() / "levels" / name;
}

void BM_CheckShippedLevel(benchmark::State& state) {
    auto image = engine::PngDecoder::DecodeFile(Level("0020.png"));
    // SkipWithError only marks the benchmark as skipped and does not leave the function, so the
    // return is what keeps the loop from dereferencing an image that failed to decode.
    if (!image) {
        state.SkipWithError(image.Error().c_str());
        return;
    }
    for (auto _ : state) {
        auto report = content::runner::CheckImage(*image.Value(), "0020.png", 20);
        benchmark::DoNotOptimize(report.errors);
    }
}
BENCHMARK(BM_CheckShippedLevel)->Unit(benchmark::kMicrosecond);

void BM_PreviewShippedLevel(benchmark::State& state) {
    // Decoded once before the loop, so the reported time is the drawing alone, without the PNG
    // decoding.
    auto image = engine::PngDecoder::DecodeFile(Level("0020.png"));
    if (!image) {
        state.SkipWithError(image.Error().c_str());
        return;
    }
    for (auto _ : state) {
        auto preview = content::runner::RenderPreview(*image.Value(), 20);
        benchmark::DoNotOptimize(preview.Ok());
    }
}
BENCHMARK(BM_PreviewShippedLevel)->Unit(benchmark::kMillisecond);

void BM_PlaytestOneRun(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    for (auto _ : state) {
        // Gets a path, not a decoded image, so any file reading Playtest does is timed, as is
        // making the play function on each pass.
        auto report = content::runner::Playtest({Level("0020.png")}, {.seeds = 1},
                                                leveltool::PlayFunctionFor("Runner"));
        benchmark::DoNotOptimize(report.levels.size());
    }
}
// A fixed count replaces the library's search for one: the time shown is the mean of three whole
// runs.
BENCHMARK(BM_PlaytestOneRun)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Defines main, so it has to stand outside the unnamed namespace to be the program's entry point.
BENCHMARK_MAIN();
