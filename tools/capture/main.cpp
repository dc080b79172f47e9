// tovira-capture: the demo rendered offscreen, frame by exact frame, to PNG files or a .y4m stream.
#include "capture/capture_options.h"
#include "capture/capture_run.h"
#include "common/output_file.h"
#include "common/stop_signal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace tovira::tools;
#ifndef _WIN32
    // A reader that goes away must come back as a write error, not end us silently.
    std::signal(SIGPIPE, SIG_IGN);
    // Likewise a file size limit: the write fails and the partial file is removed.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    install_stop_signals();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    auto parsed = parse_capture_options(arguments);
    if (!parsed) return refuse_options(parsed.error());
    if (parsed.value().help) {
        std::fputs(capture_usage().c_str(), stdout);
        return 0;
    }
    if (parsed.value().version) {
        std::fputs(version_text("tovira-capture").c_str(), stdout);
        return 0;
    }
    if (parsed.value().print_range) {
        // The farm cuts its chunks from this line: a failed write must not pass for an answer.
        if (std::fputs(range_text(parsed.value()).c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "tovira-capture: cannot write the range: %s\n", write_error_text(errno).c_str());
            return 1;
        }
        return 0;
    }
    // Read before any GL, so that a missing folder ends the run at once.
    auto shaders = load_scene_shaders(parsed.value().shaders_folder);
    if (!shaders) return refuse_shaders(shaders.error());
    return run_capture(parsed.value(), shaders.value());
}
