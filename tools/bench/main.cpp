// tovira-bench: milliseconds per frame by shot, rendered offscreen with glFinish after each.
#include "common/bench_options.h"
#include "common/bench_report.h"
#include "common/offline_demo.h"
#include "common/render_target.h"
#include "platform/offscreen_context.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

namespace tovira::tools {
namespace {

constexpr int bench_fps = 60;

double milliseconds_of(const auto& draw) {
    const auto start = std::chrono::steady_clock::now();
    draw();
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Frames spread evenly over each shot: at the middles of `per_shot` equal parts.
std::vector<std::int64_t> sample_frames(int per_shot) {
    std::vector<std::int64_t> frames;
    for (const ShotSpan& shot : shot_spans()) {
        for (int j = 0; j < per_shot; ++j) {
            const double time = shot.start + (j + 0.5) * shot.length / per_shot;
            frames.push_back(static_cast<std::int64_t>(time * bench_fps));
        }
    }
    return frames;
}

SizeResult bench_size(const BenchOptions& options, int width, int height, const Program* reference) {
    OfflineDemo demo(width, height, bench_fps, options.seed);
    SizeResult result{width, height, {}};
    for (std::int64_t frame : sample_frames(options.frames_per_shot)) {
        while (demo.frame() < frame) demo.step();
        Sample sample{demo.frame_seconds(frame), 0.0, std::nullopt};
        if (reference) {
            // Interleaved, so both see the same machine at the same moment.
            sample.reference_ms = milliseconds_of([&] { demo.render_with(*reference); });
        }
        sample.ms = milliseconds_of([&] { demo.render(); });
        result.samples.push_back(sample);
        if (options.verbose) std::fprintf(stderr, "%dx%d t=%.2f %.1f ms\n", width, height, sample.time, sample.ms);
    }
    return result;
}

// The CPU side of a frame: update and render with a 1x1 picture and no glFinish.
double cpu_nanoseconds_per_frame(const BenchOptions& options) {
    OfflineDemo demo(1, 1, bench_fps, options.seed);
    constexpr int frames = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        demo.step();
        demo.render();
    }
    const auto spent = std::chrono::steady_clock::now() - start;
    glFinish();
    return std::chrono::duration<double, std::nano>(spent).count() / frames;
}

} // namespace
} // namespace tovira::tools

int main(int argc, char** argv) {
    using namespace tovira::tools;
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    auto parsed = parse_bench_options(arguments);
    if (!parsed) {
        std::fprintf(stderr, "tovira-bench: %s\n(see tovira-bench --help)\n", parsed.error().c_str());
        return 2;
    }
    const BenchOptions& options = parsed.value();
    if (options.help) {
        std::fputs(bench_usage, stdout);
        return 0;
    }
    tovira::OffscreenContext context;
    std::optional<tovira::Program> reference;
    if (!options.compare_with.empty()) reference = load_reference_program(options.compare_with);

    BenchReport report;
    report.renderer = std::string(reinterpret_cast<const char*>(tovira::glGetString(GL_RENDERER))) + ", OpenGL " +
                      reinterpret_cast<const char*>(tovira::glGetString(GL_VERSION));
    for (const auto& [width, height] : options.sizes) {
        report.sizes.push_back(bench_size(options, width, height, reference ? &*reference : nullptr));
    }
    report.cpu_ns_per_frame = cpu_nanoseconds_per_frame(options);

    std::fputs(format_table(report).c_str(), stdout);
    if (!options.json_path.empty() && !write_text_file(options.json_path, format_json(report))) return 1;
    if (!options.svg_path.empty() && !write_text_file(options.svg_path, format_svg(report))) return 1;
    return 0;
}
