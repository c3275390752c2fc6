// Engine core benchmarks: event dispatch, the cost of a headless frame, and objects made and
// destroyed over and over.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "framework/Events.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

namespace {

// Counts its calls, so a dispatch has a visible effect through a member function.
struct Receiver {
    int count = 0;
    void On() { ++count; }
};

void BM_EventCall(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    // Sized in full before anyone subscribes: the subscriptions below take the elements'
    // addresses, which a later growth of the vector would invalidate.
    std::vector<Receiver> receivers(n);
    Torvane::Event<> event{"Bench"};
    for (auto& r : receivers)
        event += {&r, &Receiver::On};
    benchsupport::AllocationScope allocations;
    for (auto _ : state) {
        event.Call();
        // Makes the compiler treat the counts as read, so the calls' writes can't be dropped or
        // merged across iterations.
        benchmark::ClobberMemory();
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
    // The flags multiply n by the iterations, divide by the time and invert, which leaves seconds
    // per subscriber: 1000 subscribers in 2 us give 2e-9, printed as 2n.
    state.counters["ns_per_subscriber"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EventCall)->Arg(1000);

struct Idle : engine::Component {
    int value = 0;
};

// Differs from Idle only in overriding Update, so the two frame benchmarks compare components with
// and without one.
struct Busy : engine::Component {
    int value = 0;
    void Update() override { ++value; }
};

template <class C>
void RunFrames(benchmark::State& state, int components) {
    engine::Debug::SetEchoToStderr(false);
    engine::Runtime runtime;
    for (int i = 0; i < components; ++i)
        engine::GameObject::Create("c").AddComponent<C>();
    runtime.Frame(1.0f / 60); // Start calls
    // Opened after the set-up and the first frame, so their allocations stay out of the count. The
    // average divides by the iterations: 50 allocations over 100 frames read as 0.5.
    benchsupport::AllocationScope allocations;
    for (auto _ : state)
        runtime.Frame(1.0f / 60);
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
}

void BM_FrameEmpty(benchmark::State& state) {
    // With no components the type is never instantiated on an object; the result is the frame's
    // fixed cost.
    RunFrames<Idle>(state, 0);
}
BENCHMARK(BM_FrameEmpty);

void BM_FrameIdleComponents(benchmark::State& state) {
    RunFrames<Idle>(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_FrameIdleComponents)->Arg(10000);

void BM_FrameUpdateComponents(benchmark::State& state) {
    RunFrames<Busy>(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_FrameUpdateComponents)->Arg(10000);

// N copies of a shot-like template (a root and two children, four components, names longer
// than a string keeps inline) made, run for a frame and destroyed at its end, per iteration.
void BM_InstantiateDestroy(benchmark::State& state) {
    engine::Debug::SetEchoToStderr(false);
    engine::Runtime runtime;
    const engine::Template shot("A projectile of the gun", [](engine::GameObject& root) {
        root.AddComponent<Busy>();
        root.AddComponent<Idle>();
        for (const char* part : {"The projectile's trail", "The projectile's glow"})
            engine::GameObject::Create(part, root.GetTransform()).AddComponent<Busy>();
    });
    const auto n = static_cast<int>(state.range(0));
    // Shared by the warm-up and the timed loop so both do the same work. The frame belongs to the
    // cycle because it carries out the pending destructions.
    auto cycle = [&] {
        for (int i = 0; i < n; ++i)
            engine::Destroy(shot.Instantiate());
        runtime.Frame(1.0f / 60);
    };
    cycle(); // the first copies take their memory
    benchsupport::AllocationScope allocations;
    for (auto _ : state)
        cycle();
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
    // The time includes the whole frame, so with n = 1 a single copy bears its fixed cost, while
    // with 1000 it is spread thin.
    state.counters["ns_per_copy"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InstantiateDestroy)->Arg(1)->Arg(125)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
