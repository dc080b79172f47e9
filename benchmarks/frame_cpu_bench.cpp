// The CPU side of one frame, update plus render, with the GPU's share kept out: a 1x1
// viewport and no glFinish, so the driver only queues the draw. Time is per frame.
#include "common/render_target.h"
#include "platform/offscreen_context.h"
#include "demo_construction.h"
#include "fatal.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace tovira {
namespace {

BuiltDemo built_demo(const ClockSource& clock, RandomGenerator& generator) {
    auto constructed = construct_demo(clock, generator);
    if (!constructed) fatal(constructed.error().debug());
    return std::move(constructed).value();
}

// Built once: the benchmark runs the function several times, and a process has one loop.
// Members go in reverse, so the GL objects are deleted while the context lives.
struct Scene {
    OffscreenContext context;
    SystemClock clock;
    RandomGenerator generator = entropy_seeded_generator();
    BuiltDemo demo = built_demo(clock, generator);
};

Scene& scene() {
    static const auto made = [] {
        auto scene = std::make_unique<Scene>();
        glViewport(0, 0, 1, 1);
        return scene;
    }();
    return *made;
}

void frame_cpu(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.demo.demo.update();
        s.demo.demo.render(s.demo.program, s.demo.quad_vertex_array);
    }
}

BENCHMARK(frame_cpu)->Unit(benchmark::kNanosecond);

} // namespace
} // namespace tovira

BENCHMARK_MAIN();
