// Tween engine benchmarks: one update of many running float tweens, against the tweeny
// library doing the same work in the same binary, and one update of many sequences.
#include <benchmark/benchmark.h>

#include <tweeny/tweeny.h>

#include <cstdint>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kLong = 1e6f; // seconds: the tweens keep running for the whole benchmark

void Report(benchmark::State& state, const benchsupport::AllocationScope& allocations, std::int64_t items) {
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
    state.counters["ns_per_item"] =
        benchmark::Counter(static_cast<double>(items),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * items);
}

// Our engine: eased (InOutQuad) float tweens writing through a setter.
void BM_TweenFloat(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    const auto n = static_cast<std::size_t>(state.range(0));
    engine::Runtime runtime;
    engine::TweenEngine tweens(runtime);
    tweens.Reserve(static_cast<int>(n), 0);
    std::vector<float> values(n);
    for (float& value : values)
        engine::Tweens::Float(0, 1, kLong, [&value](float v) { value = v; }).SetEase(engine::Ease::InOutQuad);
    tweens.Update(kFrame, kFrame); // the first update only starts them
    benchsupport::AllocationScope allocations;
    for (auto _ : state) {
        tweens.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    Report(state, allocations, static_cast<std::int64_t>(n));
}
BENCHMARK(BM_TweenFloat)->Arg(10000);

// The peer: tweeny tweens of one float, quadratic in-out easing, stepped by 16 ms with a
// step callback writing the value.
void BM_TweenyFloat(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(n);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(n);
    for (float& value : values) {
        tweens.push_back(tweeny::from(0.0f).to(1.0f).during(1000000000).via(tweeny::easing::quadraticInOut));
        tweens.back().onStep([&value](float v) {
            value = v;
            return false;
        });
    }
    benchsupport::AllocationScope allocations;
    for (auto _ : state) {
        for (auto& t : tweens)
            t.step(16);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    Report(state, allocations, static_cast<std::int64_t>(n));
}
BENCHMARK(BM_TweenyFloat)->Arg(10000);

// Sequences of three tweens and a callback, looping so that callbacks and loop restarts
// happen during the measurement.
void BM_SequenceUpdate(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    const auto n = static_cast<std::size_t>(state.range(0));
    engine::Runtime runtime;
    engine::TweenEngine tweens(runtime);
    tweens.Reserve(static_cast<int>(3 * n), static_cast<int>(n));
    std::vector<float> values(3 * n);
    std::int64_t callbacks = 0;
    for (std::size_t i = 0; i < n; ++i) {
        engine::Tween s = engine::Tweens::NewSequence();
        for (std::size_t k = 0; k < 3; ++k) {
            float& value = values[3 * i + k];
            s.Append(engine::Tweens::Float(0, 1, 0.25f + 0.05f * static_cast<float>(k),
                                           [&value](float v) { value = v; }));
        }
        s.AppendCallback([&callbacks] { ++callbacks; }).SetLoops(-1, engine::LoopType::Restart);
    }
    tweens.Update(kFrame, kFrame);
    benchsupport::AllocationScope allocations;
    for (auto _ : state) {
        tweens.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(callbacks);
    Report(state, allocations, static_cast<std::int64_t>(n));
}
BENCHMARK(BM_SequenceUpdate)->Arg(1000);

// Making tweens and sequences once capacity is reserved: each iteration makes, kills and
// reclaims 1000 of each (the update returns their records to the pools).
void BM_TweenCreate(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    const auto n = static_cast<std::size_t>(state.range(0));
    engine::Runtime runtime;
    engine::TweenEngine tweens(runtime);
    tweens.Reserve(static_cast<int>(2 * n), static_cast<int>(n));
    float value = 0;
    benchsupport::AllocationScope allocations;
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i) {
            engine::Tween s = engine::Tweens::NewSequence();
            s.Append(engine::Tweens::Float(0, 1, 0.5f, [&value](float v) { value = v; })
                         .SetEase(engine::Ease::OutQuad))
                .AppendInterval(0.1f)
                .AppendCallback([&value] { value = 0; });
            engine::Tweens::Float(0, 1, 0.5f, [&value](float v) { value = v; }).SetId("c");
        }
        tweens.KillAll();
        tweens.Update(kFrame, kFrame);
    }
    benchmark::DoNotOptimize(value);
    Report(state, allocations, static_cast<std::int64_t>(n));
}
BENCHMARK(BM_TweenCreate)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
