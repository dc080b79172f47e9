// tovira-capture: the demo rendered offscreen, frame by exact frame, to PNG files or a .y4m stream.
#include "capture/capture_options.h"
#include "capture/frame_sink.h"
#include "capture/progress.h"
#include "common/offline_demo.h"
#include "platform/offscreen_context.h"
#include "shots.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace tovira::tools {
namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "tovira-capture: %s\n", message.c_str());
    return 1;
}

Result<std::unique_ptr<FrameSink>, std::string> open_sink(const CaptureOptions& options) {
    if (!options.png_folder.empty()) return png_folder_sink(options.png_folder);
    return y4m_sink(options.y4m_path, options.width, options.height, options.fps);
}

int capture(const CaptureOptions& options) {
    std::fprintf(stderr, "tovira-capture: seed %llu\n", static_cast<unsigned long long>(options.seed));
    tovira::OffscreenContext context;
    OfflineDemo demo(options.width, options.height, options.fps, options.seed);
    auto opened = open_sink(options);
    if (!opened) return fail(opened.error());
    FrameSink& sink = *opened.value();

    const std::int64_t end = options.end_frame.value_or(final_frame(options.fps) + 1);
    const bool show = options.progress == Progress::Always || (options.progress == Progress::Auto && isatty(2));
    ProgressReport progress(end - options.first_frame, show);
    while (demo.frame() + 1 < end) {
        demo.step();
        if (demo.frame() >= options.first_frame) {
            demo.render();
            if (auto written = sink.write(demo.read(), demo.frame()); !written) return fail(written.error());
            progress.frame_done();
        }
        if (demo.demo().finished) break;
    }
    progress.finish();
    if (auto finished = sink.finish(); !finished) return fail(finished.error());
    return 0;
}

} // namespace
} // namespace tovira::tools

int main(int argc, char** argv) {
    using namespace tovira::tools;
    // A reader that goes away must come back as a write error, not end us silently.
    std::signal(SIGPIPE, SIG_IGN);
    // Likewise a file size limit: the write fails and the partial file is removed.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    auto parsed = parse_capture_options(arguments);
    if (!parsed) {
        std::fprintf(stderr, "tovira-capture: %s\n(see tovira-capture --help)\n", parsed.error().c_str());
        return 2;
    }
    if (parsed.value().help) {
        std::fputs(capture_usage().c_str(), stdout);
        return 0;
    }
    return capture(parsed.value());
}
