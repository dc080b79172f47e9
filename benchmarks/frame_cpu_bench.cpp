// The CPU side of one frame as tovira-bench prints it (see CpuFrame for what it holds),
// under Google Benchmark. Time is per frame.
#include "common/cpu_frame.h"
#include "common/offscreen_context.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace tovira {
namespace {

// Built once: the benchmark runs the function several times, and a process has one loop.
// Members go in reverse, so the GL objects are deleted while the context lives.
struct Scene {
    OffscreenContext context;
    tools::CpuFrame frame{1};
};

Scene& scene() {
    static const auto made = std::make_unique<Scene>();
    return *made;
}

void frame_cpu(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) state.SetIterationTime(s.frame.measure() * 1e-9);
    state.SetLabel(tools::cpu_frame_holds);
}

BENCHMARK(frame_cpu)->UseManualTime()->Unit(benchmark::kNanosecond);

} // namespace
} // namespace tovira

BENCHMARK_MAIN();
