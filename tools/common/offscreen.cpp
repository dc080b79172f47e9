/*
 * Sets up a hidden window with a current OpenGL context on SDL's offscreen driver. The
 * constructor's order matters: driver, event loop, window, current context, then GL entry points.
 */
#include "common/offscreen.h"

#include "fatal.h"

#include <cstdlib>

namespace tovira::tools {

Result<GlWindow, PlatformError> build_hidden_window(const EventLoop& loop, const char* title, int width, int height) {
    WindowDescription description;
    description.title = title;
    description.width = width;
    description.height = height;
    description.visible = false;
    return GlWindow::build(description, ContextRequest{}, loop);
}

OffscreenContext::OffscreenContext() {
    // SDL reads this when its video starts, so it must be set before the event loop exists.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    loop_ = std::make_unique<EventLoop>();
    auto built = build_hidden_window(*loop_, "tovira offscreen", 64, 64);
    if (!built) fatal("failed to build the offscreen context: " + built.error().description);
    window_.emplace(std::move(built).value());
    if (auto error = window_->make_current()) fatal("failed to make context current: " + error->description);
    load_gl(&GlWindow::lookup);
}

OffscreenContext::~OffscreenContext() {
    // The window was built from the loop, so it goes first.
    window_.reset();
    loop_.reset();
}

} // namespace tovira::tools
