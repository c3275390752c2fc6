// Platform services: a committed settings write (the coin counter is written on every pickup)
// at both sync levels, and decoding a 200 x 4 level image.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>

#include "bench/support/AllocationCounter.h"
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/storage/PngDecoder.h"
#include "platform/storage/PngEncoder.h"
#include "platform/storage/SettingsStore.h"

namespace {

// A fresh folder on the same disk as the system temp folder, removed afterwards.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        // mkdtemp replaces the six X's in this buffer with a unique suffix, so pattern then holds
        // the real folder name; on failure path stays empty.
        std::string pattern = (std::filesystem::temp_directory_path() / "stackrun-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void BM_SettingsSetInt(benchmark::State& state, engine::SyncLevel level) {
    engine::Debug::SetEchoToStderr(false);
    // Declared before the store, so it is destroyed after it: the folder is removed only once the
    // store is gone.
    ScratchFolder folder;
    engine::Runtime runtime;
    engine::SettingsStore store(runtime, folder.path, {.synchronous = level});
    // SkipWithError does not leave the function, but it makes the loop below end without an
    // iteration.
    if (!store.Persistent()) state.SkipWithError("no settings file");
    // Counts up so that no call repeats the value written before it.
    int coins = 0;
    for (auto _ : state)
        store.SetInt("Coins", ++coins);
    state.SetItemsProcessed(state.iterations());
}
// Measured in wall time, because waiting on a disk hardly shows in CPU time.
BENCHMARK_CAPTURE(BM_SettingsSetInt, normal, engine::SyncLevel::Normal)->UseRealTime();
BENCHMARK_CAPTURE(BM_SettingsSetInt, full, engine::SyncLevel::Full)->UseRealTime();

void BM_DecodeLevelPng(benchmark::State& state) {
    engine::Texture level(200, 4, engine::Color32(0, 0, 0, 0));
    // One pixel in three is opaque, shifted from column to column: x = 0 fills y = 0 and 3, x = 1
    // fills y = 2. x ends at 199, so it fits the blue byte.
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 4; ++y)
            if ((x + y) % 3 == 0)
                level.SetPixel(x, y, engine::Color32(255, 255, static_cast<std::uint8_t>(x), 255));
    const auto bytes = engine::PngEncoder::Encode(level);
    if (!bytes) {
        state.SkipWithError(bytes.Error().c_str());
        return;
    }
    // Opened after the encoding, whose allocations therefore stay out of the count.
    benchsupport::AllocationScope allocations;
    for (auto _ : state) {
        auto texture = engine::PngDecoder::Decode(bytes.Value(), "level.png");
        benchmark::DoNotOptimize(texture);
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
    state.counters["file_bytes"] = static_cast<double>(bytes.Value().size());
}
BENCHMARK(BM_DecodeLevelPng);

} // namespace

BENCHMARK_MAIN();
