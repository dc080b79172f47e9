/*
 * Gives tools and tests a GL context behind a hidden window. The constructor makes the loop, the
 * window and the current context in that order, then loads the entry points; any failure on the
 * way is fatal.
 */
#include "platform/offscreen_context.h"

#include "fatal.h"
#include "gl/gl.h"
#include "platform/gl_lookup.h"

namespace tovira {

Result<GlWindow, PlatformError> build_hidden_window(const EventLoop& loop, const char* title, int width, int height) {
    WindowDescription description;
    description.title = title;
    description.width = width;
    description.height = height;
    description.visible = false;
    return GlWindow::build(description, ContextRequest{}, loop);
}

OffscreenContext::OffscreenContext() {
    loop_ = std::make_unique<EventLoop>(Display::Headless);
    auto built = build_hidden_window(*loop_, "tovira offscreen", 64, 64);
    if (!built) fatal("failed to build the offscreen context: " + built.error().description);
    window_.emplace(std::move(built).value());
    if (auto error = window_->make_current()) fatal("failed to make context current: " + error->description);
    // Comes last because names are resolved through the context made current above.
    load_gl(&gl_lookup);
}

// The window goes first: its destructor still calls SDL, which the loop's destructor shuts down.
OffscreenContext::~OffscreenContext() {
    window_.reset();
    loop_.reset();
}

} // namespace tovira
