/*
 * Opens the window, makes its context current and loads GL, then builds the session on it and runs
 * the event loop with the session's player. The loop's return value becomes the exit status, while
 * a failure to get a window or context ends in fatal().
 */
#include "live/start.h"

#include "fatal.h"
#include "gl/gl.h"
#include "gl/gl_extensions.h"
#include "live/background_builds.h"
#include "live/session.h"
#include "live/steady_clock.h"
#include "live/transport.h"
#include "platform/event_loop.h"
#include "platform/gl_lookup.h"
#include "platform/gl_window.h"

#include <memory>
#include <string>

namespace tovira::live {
namespace {

std::unique_ptr<GlWindow> open_window(const LiveOptions& options, const EventLoop& loop) {
    const tools::ImageSize size = options.size.value_or(default_window_size);
    WindowDescription window;
    window.title = "tovira-live: " + shown_folder(options.folder);
    window.width = size.first;
    window.height = size.second;
    auto built = GlWindow::build(window, ContextRequest{}, loop);
    if (!built) fatal("failed to build gl_window: " + built.error().description);
    auto gl_window = std::make_unique<GlWindow>(std::move(built).value());
    if (auto error = gl_window->make_current()) fatal("failed to make context current: " + error->description);
    // GL functions are looked up only once a context is current, as some platforms require.
    load_gl(&gl_lookup);
    load_gl_extensions(&gl_lookup);
    return gl_window;
}

} // namespace

int run_player(const LiveOptions& options) {
    keep_one_malloc_arena();
    auto loop = std::make_unique<EventLoop>();
    const SteadyClock real_time;
    Transport transport(options.fps, options.seed, real_time);
    Session session(options, open_window(options, *loop), transport);
    const std::int32_t code = loop->run(session.take_player());
    // Declared first, the loop would otherwise be destroyed last, after the session that its
    // handler must not outlive.
    loop.reset();
    return code;
}

} // namespace tovira::live
