// The sound mix: one frame's share (1/60 s) with the music alone and with a burst of effects
// on every voice, with the allocations each frame makes (none: voices and blocks have their
// room from the start), and the scene build's rendering of a music loop beside the synthesis
// of one tone as long.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/AllocationCounter.h"
#include "content/common/SoundSet.h"
#include "content/runner/RunnerMusic.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/Mixer.h"

namespace {

constexpr std::size_t kFrameSamples = engine::Mixer::Rate / 60;

void BM_MixFrame(benchmark::State& state) {
    const int effects = static_cast<int>(state.range(0));
    engine::Mixer mixer;
    mixer.Play(content::runner::RunnerMusic(), engine::AudioBus::Music, 1, 1, true);
    std::vector<engine::AudioClipPtr> clips;
    for (int i = 0; i < effects; ++i)
        clips.push_back(engine::AudioSynth::Tone(
            "e" + std::to_string(i), {.frequency = 300.0f + 40.0f * static_cast<float>(i), .seconds = 0.5f}));
    std::vector<std::int16_t> block(kFrameSamples);
    std::size_t frame = 0;
    benchsupport::AllocationScope allocations;
    for (auto _ : state) {
        // Every voice kept busy: each effect restarts, pitched, twice a second.
        for (int i = 0; i < effects; ++i)
            if ((frame + static_cast<std::size_t>(i)) % 30 == 0)
                mixer.Play(clips[static_cast<std::size_t>(i)], engine::AudioBus::Effects, 0.5f, 1.1f);
        mixer.Render(block);
        benchmark::DoNotOptimize(block.data());
        ++frame;
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
    state.counters["voices"] = static_cast<double>(mixer.ActiveVoices());
}
BENCHMARK(BM_MixFrame)->Arg(0)->Arg(23)->Unit(benchmark::kMicrosecond);

void BM_RenderMusicLoop(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(content::runner::RunnerMusic());
}
BENCHMARK(BM_RenderMusicLoop)->Unit(benchmark::kMillisecond);

// The peer: one triangle tone as long as the runner's loop.
void BM_SynthesiseToneOfALoopsLength(benchmark::State& state) {
    const float seconds = static_cast<float>(content::runner::RunnerMusic()->Length());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            engine::AudioSynth::Tone("t", {.seconds = seconds, .wave = engine::Waveform::Triangle}));
}
BENCHMARK(BM_SynthesiseToneOfALoopsLength)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
