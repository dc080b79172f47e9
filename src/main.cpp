// Start-up: the window and its context, the demo, the event loop, and the exit status.
#include "clock.h"
#include "demo_construction.h"
#include "fatal.h"
#include "gl/gl.h"
#include "pinned_run.h"
#include "platform/event_loop.h"
#include "platform/gl_lookup.h"
#include "platform/gl_window.h"
#include "platform/pinned_run_request.h"
#include "platform/shader_file_source.h"
#include "processor.h"
#include "random.h"
#include "window_title.h"

#include <memory>
#include <optional>
#include <string>

namespace tovira {
namespace {

WindowDescription main_window() {
    WindowDescription window;
    window.title = window_title;
    window.width = initial_width;
    window.height = initial_height;
    return window;
}

// The program's own main: the debug form of its error, or nothing on success.
std::optional<std::string> run() {
    // Held by pointer so that it can be destroyed by hand further down, ahead of the locals
    // declared after it.
    auto loop = std::make_unique<EventLoop>();
    const WindowDescription window = main_window();
    auto built = GlWindow::build(window, ContextRequest{}, *loop);
    if (!built) fatal("failed to build gl_window: " + built.error().description);
    GlWindow gl_window = std::move(built).value();
    // The context has to be current before load_gl, because gl_lookup resolves each entry point
    // through the current context.
    if (auto error = gl_window.make_current()) fatal("failed to make context current: " + error->description);
    gl_window.hide_cursor();
    gl_window.enter_borderless_fullscreen();
    load_gl(&gl_lookup);

    const std::optional<PinnedRun> pinned = requested_pinned_run();
    const SystemClock system_clock;
    std::optional<FrameClock> frame_clock;
    if (pinned) frame_clock.emplace(system_clock.now(), *pinned);
    // The cast gives both branches one type, so the reference binds to whichever clock is in use
    // without a copy. Both clocks are declared before the demo and the surface, and so outlive
    // them.
    const ClockSource& clock = frame_clock ? static_cast<const ClockSource&>(*frame_clock) : system_clock;
    RandomGenerator generator = pinned ? seeded_generator(pinned->seed) : entropy_seeded_generator();
    auto constructed = construct_demo(clock, generator);
    if (!constructed) return constructed.error().debug();
    BuiltDemo& parts = constructed.value();

    // From here gl_window is an empty shell: the surface owns the window and its context, and the
    // processor in turn takes over the surface.
    std::unique_ptr<Surface> surface = std::make_unique<GlWindow>(std::move(gl_window));
    if (frame_clock) surface = std::make_unique<FrameSteppingSurface>(std::move(surface), *frame_clock);
    const std::int32_t code =
        loop->run(std::make_unique<Processor>(parts, std::move(surface), platform_shader_files()));
    // The loop goes first; the demo, which the processor only borrowed, goes on return.
    loop.reset();
    // The quotes are part of the text: code 3 is reported as Error: "Exited with code: 3", while
    // the process itself returns 1.
    if (code != 0) return "\"Exited with code: " + std::to_string(code) + "\"";
    return std::nullopt;
}

} // namespace
} // namespace tovira

int main() {
    if (const auto error = tovira::run()) {
        tovira::report_failure("Error: " + *error);
        return 1;
    }
    return 0;
}
