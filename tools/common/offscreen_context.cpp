/*
 * Makes a headless event loop, a hidden window and a current OpenGL context, then loads both lists
 * of GL entry points. Any failure to build the window or make its context current ends the
 * program.
 */
#include "common/offscreen_context.h"

#include "fatal.h"
#include "gl/gl.h"
#include "gl/gl_extensions.h"
#include "platform/gl_lookup.h"

namespace tovira {

OffscreenContext::OffscreenContext() {
    loop_ = std::make_unique<EventLoop>(Display::Headless);
    WindowDescription description;
    description.title = "tovira offscreen";
    description.width = 64;
    description.height = 64;
    description.visible = false;
    auto built = GlWindow::build(description, ContextRequest{}, *loop_);
    if (!built) fatal("failed to build the offscreen context: " + built.error().description);
    window_.emplace(std::move(built).value());
    if (auto error = window_->make_current()) fatal("failed to make context current: " + error->description);
    load_gl(&gl_lookup);
    load_gl_extensions(&gl_lookup);
}

OffscreenContext::~OffscreenContext() {
    // Teardown reverses construction: the window was built from the loop.
    window_.reset();
    loop_.reset();
}

} // namespace tovira
