// tovira-bench: milliseconds per frame by shot, rendered offscreen with glFinish after each.
#include "bench/bench_options.h"
#include "bench/bench_report.h"
#include "common/cpu_frame.h"
#include "common/offline_demo.h"
#include "common/offscreen_context.h"
#include "common/output_file.h"
#include "common/scene_shaders.h"
#include "common/status.h"
#include "common/stop_signal.h"
#include "gl/gl_extensions.h"
#include "shots.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

namespace tovira::tools {
namespace {

// Frames asked of the CPU measurement, which bench() makes once per report, after the sizes, with
// the seed but no picture size.
constexpr int cpu_frames = 2000;

int fail(const std::string& message) {
    std::fprintf(stderr, "tovira-bench: %s\n", message.c_str());
    return 1;
}

// The --shaders folder cannot be read or built: the reason, and the status of bad input.
int refuse_shaders(const std::string& reason) {
    std::fprintf(stderr, "tovira-bench: %s\n", reason.c_str());
    return 2;
}

// A report file, opened before the run so that a path that cannot be written fails at
// once; it replaces the previous report only when the run completes.
using ReportFile = std::optional<OutputFile>;

// An empty path is a success holding no file, not an error, so write_report() and commit_report()
// pass over a report that was not asked for.
Result<ReportFile, std::string> open_report(const std::string& path) {
    if (path.empty()) return ReportFile{};
    auto file = OutputFile::open(path);
    if (!file) return std::move(file).error();
    return ReportFile(std::move(file).value());
}

Status write_report(ReportFile& file, const std::string& text) {
    if (!file) return Ok{};
    return file->write(text);
}

Status commit_report(ReportFile& file) { return file ? file->commit() : Status(Ok{}); }

std::string gl_text(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString gives null on an error, and building a std::string from null is undefined.
    return text ? text : "unknown";
}

// Times the call and the GL work together: a draw may return with its commands only queued, and
// glFinish waits for them to complete before the clock is read again.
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
            // For a shot from 10 s lasting 4 s and two samples, j = 0 gives 11 s and j = 1 gives
            // 13 s; at 60 frames a second these would be frames 660 and 780. The cast drops any
            // fraction.
            const double time = shot.start + (j + 0.5) * shot.length / per_shot;
            frames.push_back(static_cast<std::int64_t>(time * default_fps));
        }
    }
    return frames;
}

// Both shaders at a frame, interleaved so both see the same machine at the same moment;
// each picture is read back after its timing.
void time_both(OfflineDemo& demo, const Program& reference, Sample& sample) {
    sample.reference_ms = milliseconds_of([&] { demo.render_with(reference); });
    const Image reference_picture = demo.read();
    sample.ms = milliseconds_of([&] { demo.render(); });
    sample.difference = picture_difference(reference_picture, demo.read());
}

SizeResult bench_size(const BenchOptions& options, ImageSize size, Program program, const Program* reference) {
    const auto [width, height] = size;
    OfflineDemo demo(width, height, default_fps, options.seed, std::move(program));
    SizeResult result{width, height, {}};
    // The first draw of a program at a size compiles it; that is no frame's time.
    demo.step();
    if (reference) milliseconds_of([&] { demo.render_with(*reference); });
    milliseconds_of([&] { demo.render(); });
    for (std::int64_t frame : sample_frames(options.frames_per_shot)) {
        if (stop_signal()) break;
        while (demo.frame() < frame) demo.step();
        Sample sample{demo.frame_seconds(frame), 0.0, std::nullopt, std::nullopt};
        if (reference) {
            time_both(demo, *reference, sample);
        } else {
            sample.ms = milliseconds_of([&] { demo.render(); });
        }
        result.samples.push_back(sample);
        if (options.verbose) std::fprintf(stderr, "%dx%d t=%.2f %.1f ms\n", width, height, sample.time, sample.ms);
    }
    return result;
}

Status write_reports(ReportFile& json, ReportFile& svg, const BenchReport& report) {
    // Both written before either replaces its file, so a failed write leaves both as they were.
    if (auto written = write_report(json, format_json(report)); !written) return written;
    if (auto written = write_report(svg, format_svg(report)); !written) return written;
    if (auto committed = commit_report(json); !committed) return committed;
    return commit_report(svg);
}

int bench(const BenchOptions& options) {
    auto shaders = load_scene_shaders(options.shaders_folder);
    if (!shaders) return refuse_shaders(shaders.error());
    auto json = open_report(options.json_path);
    if (!json) return fail(json.error());
    auto svg = open_report(options.svg_path);
    if (!svg) return fail(svg.error());
    std::fprintf(stderr, "tovira-bench: seed %llu\n", static_cast<unsigned long long>(options.seed));
    tovira::OffscreenContext context;
    // Each size draws with a program of its own; the first is built before anything else.
    auto program = build_scene_program(shaders.value());
    if (!program) return refuse_shaders(program.error());
    std::optional<Program> reference;
    if (!options.compare_with.empty()) {
        auto loaded = load_reference_program(options.compare_with, shaders.value());
        if (!loaded) return fail("--compare " + loaded.error());
        reference.emplace(std::move(loaded).value());
    }

    BenchReport report;
    report.renderer = gl_text(GL_RENDERER) + ", OpenGL " + gl_text(GL_VERSION);
    for (std::size_t i = 0; i < options.sizes.size(); ++i) {
        if (i > 0) program = build_scene_program(shaders.value());
        if (!program) return refuse_shaders(program.error());
        report.sizes.push_back(bench_size(options, options.sizes[i], std::move(program).value(), reference ? &*reference : nullptr));
        if (stop_signal()) return stop_status();
    }
    report.cpu_ns_per_frame = cpu_nanoseconds_per_frame(options.seed, cpu_frames);
    if (stop_signal()) return stop_status();

    std::fputs(format_table(report).c_str(), stdout);
    if (auto written = write_reports(json.value(), svg.value(), report); !written) return fail(written.error());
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
        // 2 marks a refused command line, apart from the 1 of a run that failed.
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
