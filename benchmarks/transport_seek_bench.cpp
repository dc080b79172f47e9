// A seek in the makers' player is a replay of the fixed steps from frame 0. The longest
// one, to the demo's end, must fit within one frame at 60 fps (16.7 ms); the counter
// `of_a_frame` gives the mean seek as a share of that. Time is per seek.
#include "live/transport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace tovira {
namespace {

constexpr double frame_budget_seconds = 1.0 / 60.0;

// Times `seek` alone, after `prepare`, on each iteration.
void time_seeks(benchmark::State& state, live::Transport& transport, const std::function<void()>& prepare,
                const std::function<void()>& seek) {
    double total = 0.0;
    for (auto _ : state) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        seek();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(transport.demo().loaves.data());
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["of_a_frame"] = total / static_cast<double>(state.iterations()) / frame_budget_seconds;
}

// From frame 0 forward to the final frame: every step run once.
void seek_to_the_end(benchmark::State& state) {
    ManualClock real_time;
    live::Transport transport(60, 1, real_time);
    time_seeks(
        state, transport, [&] { transport.seek(0); }, [&] { transport.seek(transport.last_frame()); });
}

// From the final frame back one: the whole run replayed from frame 0.
void seek_back_from_the_end(benchmark::State& state) {
    ManualClock real_time;
    live::Transport transport(60, 1, real_time);
    time_seeks(
        state, transport, [&] { transport.seek(transport.last_frame()); },
        [&] { transport.seek(transport.last_frame() - 1); });
}

BENCHMARK(seek_to_the_end)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(seek_back_from_the_end)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tovira

BENCHMARK_MAIN();
