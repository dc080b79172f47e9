// The CPU side of one frame, update plus render, with the GPU's share kept out: a 1x1
// viewport and no glFinish, so the driver only queues the draw. Time is per frame.
#include "demo_construction.h"
#include "fatal.h"
#include "platform/event_loop.h"
#include "platform/gl_window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace tovira {
namespace {

GlWindow offscreen_window(const EventLoop& loop) {
    WindowDescription description;
    description.title = "frame benchmark";
    description.width = 1;
    description.height = 1;
    description.visible = false;
    auto built = GlWindow::build(description, ContextRequest{}, loop);
    if (!built) fatal("the benchmark needs an OpenGL 3.3 core context: " + built.error().description);
    GlWindow window = std::move(built).value();
    if (auto error = window.make_current()) fatal("cannot make the context current: " + error->description);
    load_gl(&GlWindow::lookup);
    return window;
}

BuiltDemo built_demo(const ClockSource& clock, RandomGenerator& generator) {
    auto constructed = construct_demo(clock, generator);
    if (!constructed) fatal(constructed.error().debug());
    return std::move(constructed).value();
}

// Built once: the benchmark runs the function several times, and a process has one loop.
// Members go in reverse, so the GL objects are deleted while the context lives.
struct Scene {
    EventLoop loop;
    GlWindow window = offscreen_window(loop);
    SystemClock clock;
    RandomGenerator generator = entropy_seeded_generator();
    BuiltDemo demo = built_demo(clock, generator);
};

Scene& scene() {
    static const auto made = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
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
