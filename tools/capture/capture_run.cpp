#include "capture/capture_run.h"

#include "capture/encode_pipeline.h"
#include "capture/readback.h"
#include "capture/frame_sink.h"
#include "capture/progress.h"
#include "common/offline_demo.h"
#include "common/offscreen_context.h"
#include "common/render_target.h"
#include "common/stop_signal.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace tovira::tools {
namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "tovira-capture: %s\n", message.c_str());
    return 1;
}

// Nothing for --null, unless supersampling leaves the filter to do.
Result<std::unique_ptr<FrameSink>, std::string> open_sink(const CaptureOptions& options) {
    if (options.null_output) return options.supersample > 1 ? discarding_sink() : std::unique_ptr<FrameSink>();
    if (!options.png_folder.empty()) return png_folder_sink(options.png_folder, options.png_compression);
    return y4m_sink(options.y4m_path, options.width, options.height, options.fps);
}

ProgressReport::Style progress_style(Progress progress) {
    switch (progress) {
    case Progress::Lines: return ProgressReport::Style::Lines;
    case Progress::Always: return ProgressReport::Style::Line;
    case Progress::Auto: return isatty(2) ? ProgressReport::Style::Line : ProgressReport::Style::Hidden;
    case Progress::Never: break;
    }
    return ProgressReport::Style::Hidden;
}

int encoder_threads(const CaptureOptions& options) {
    if (options.jobs > 0) return options.jobs;
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Steps through the timeline, drawing and reading back the frames in range, until the end,
// a stop signal, or `deliver`, which takes each read-back frame, says no.
void draw_frames(OfflineDemo& demo, const CaptureOptions& options, const std::function<bool(RawFrame)>& deliver) {
    Readback readback(demo.width(), demo.height());
    while (demo.frame() + 1 < options.end_frame && !stop_signal()) {
        demo.step();
        if (demo.frame() >= options.first_frame) {
            demo.render();
            if (auto frame = readback.start(demo.frame()); frame && !deliver(std::move(*frame))) return;
        }
        if (demo.demo().finished) break;
    }
    while (auto frame = readback.finish_oldest()) {
        if (stop_signal() || !deliver(std::move(*frame))) return;
    }
}

// The frames drawn, read back and handed to the sink (none for --null), through to the exit status.
int capture_frames(OfflineDemo& demo, const CaptureOptions& options, FrameSink* sink) {
    ProgressReport progress(options.end_frame - options.first_frame, progress_style(options.progress));
    std::optional<EncodePipeline> pipeline;
    try {
        if (sink) pipeline.emplace(*sink, encoder_threads(options), options.supersample);
    } catch (const std::system_error& error) {
        return fail("cannot start the encoder threads: " + error.code().message());
    }
    std::int64_t read_back = 0;
    draw_frames(demo, options, [&](RawFrame frame) {
        ++read_back;
        const bool going = !pipeline || pipeline->submit(std::move(frame));
        progress.update(pipeline ? pipeline->written() : read_back);
        return going;
    });
    const std::optional<std::string> pipeline_error = pipeline && !stop_signal() ? pipeline->finish() : std::nullopt;
    if (!pipeline_error && !stop_signal()) progress.update(read_back);
    progress.finish(); // ends the progress line before any message
    if (stop_signal()) return stop_status();
    if (pipeline_error) return fail(*pipeline_error);
    if (sink) {
        if (auto finished = sink->finish(); !finished) return fail(finished.error());
    }
    return 0;
}

} // namespace

int refuse_options(const std::string& reason) {
    std::fprintf(stderr, "tovira-capture: %s\n(see tovira-capture --help)\n", reason.c_str());
    return 2;
}

int refuse_shaders(const std::string& reason) {
    std::fprintf(stderr, "tovira-capture: %s\n", reason.c_str());
    return 2;
}

int run_capture(const CaptureOptions& options, const SceneShaders& shaders) {
    std::fprintf(stderr, "tovira-capture: seed %llu\n", static_cast<unsigned long long>(options.seed));
    tovira::OffscreenContext context;
    if (auto refusal = frame_size_refusal(options, largest_target_side(), "this GL's")) return refuse_options(*refusal);
    auto program = build_scene_program(shaders);
    if (!program) return refuse_shaders(program.error());
    const int n = options.supersample;
    OfflineDemo demo(options.width * n, options.height * n, options.fps, options.seed, std::move(program).value());
    auto opened = open_sink(options);
    if (!opened) return fail(opened.error());
    std::unique_ptr<FrameSink> sink = std::move(opened).value();
    try {
        return capture_frames(demo, options, sink.get());
    } catch (const std::bad_alloc&) {
        // From a frame's memory or from inside the GL driver, whose state is then past use:
        // the pipeline has stopped on the way here, the unfinished file goes, and GL is left
        // as it is.
        sink.reset();
        fail(frames_do_not_fit);
        std::_Exit(1);
    }
}

} // namespace tovira::tools
