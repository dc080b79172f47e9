// tovira-bench: milliseconds per frame by shot, rendered offscreen with glFinish after each.
#include "bench/bench_options.h"
#include "bench/bench_report.h"
#include "common/cpu_frame.h"
#include "common/offline_demo.h"
#include "common/offscreen_context.h"
#include "common/status.h"
#include "common/stop_signal.h"
#include "gl/gl_extensions.h"
#include "shots.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace tovira::tools {
namespace {

constexpr int cpu_frames = 2000;

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

int fail(const std::string& message) {
    std::fprintf(stderr, "tovira-bench: %s\n", message.c_str());
    return 1;
}

// Opened before the run, so a path that cannot be written fails at once.
Result<File, std::string> open_output(const std::string& path) {
    if (path.empty()) return File{};
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) return "cannot open " + path + ": " + std::strerror(errno);
    return file;
}

Status write_output(File& file, const std::string& path, const std::string& text) {
    if (!file) return Ok{};
    const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
    if (std::fclose(file.release()) != 0 || !written) return "cannot write " + path + ": " + std::strerror(errno);
    return Ok{};
}

// A stopped run leaves no half-made report: the files opened for it go.
int stopped(File& json, const std::string& json_path, File& svg, const std::string& svg_path) {
    if (json) std::remove(json_path.c_str());
    if (svg) std::remove(svg_path.c_str());
    return stop_status();
}

std::string gl_text(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "unknown";
}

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
            frames.push_back(static_cast<std::int64_t>(time * default_fps));
        }
    }
    return frames;
}

SizeResult bench_size(const BenchOptions& options, ImageSize size, const Program* reference) {
    const auto [width, height] = size;
    OfflineDemo demo(width, height, default_fps, options.seed);
    SizeResult result{width, height, {}};
    // The first draw of a program at a size compiles it; that is no frame's time.
    demo.step();
    if (reference) milliseconds_of([&] { demo.render_with(*reference); });
    milliseconds_of([&] { demo.render(); });
    for (std::int64_t frame : sample_frames(options.frames_per_shot)) {
        if (stop_signal()) break;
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

int bench(const BenchOptions& options) {
    auto json = open_output(options.json_path);
    if (!json) return fail(json.error());
    auto svg = open_output(options.svg_path);
    if (!svg) return fail(svg.error());
    std::fprintf(stderr, "tovira-bench: seed %llu\n", static_cast<unsigned long long>(options.seed));
    tovira::OffscreenContext context;
    std::optional<Program> reference;
    if (!options.compare_with.empty()) {
        auto loaded = load_reference_program(options.compare_with);
        if (!loaded) return fail("--compare " + loaded.error());
        reference.emplace(std::move(loaded).value());
    }

    BenchReport report;
    report.renderer = gl_text(GL_RENDERER) + ", OpenGL " + gl_text(GL_VERSION);
    for (const ImageSize& size : options.sizes) {
        report.sizes.push_back(bench_size(options, size, reference ? &*reference : nullptr));
        if (stop_signal()) return stopped(json.value(), options.json_path, svg.value(), options.svg_path);
    }
    report.cpu_ns_per_frame = cpu_nanoseconds_per_frame(options.seed, cpu_frames);
    if (stop_signal()) return stopped(json.value(), options.json_path, svg.value(), options.svg_path);

    std::fputs(format_table(report).c_str(), stdout);
    if (auto written = write_output(json.value(), options.json_path, format_json(report)); !written) {
        return fail(written.error());
    }
    if (auto written = write_output(svg.value(), options.svg_path, format_svg(report)); !written) {
        return fail(written.error());
    }
    return 0;
}

} // namespace
} // namespace tovira::tools

int main(int argc, char** argv) {
    using namespace tovira::tools;
    install_stop_signals();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    auto parsed = parse_bench_options(arguments);
    if (!parsed) {
        std::fprintf(stderr, "tovira-bench: %s\n(see tovira-bench --help)\n", parsed.error().c_str());
        return 2;
    }
    if (parsed.value().help) {
        std::fputs(bench_usage().c_str(), stdout);
        return 0;
    }
    if (parsed.value().version) {
        std::fputs(version_text("tovira-bench").c_str(), stdout);
        return 0;
    }
    return bench(parsed.value());
}
