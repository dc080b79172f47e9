#include "common/offscreen.h"

#include "fatal.h"

#include <cstdlib>
#include <cstring>

namespace tovira::tools {

OffscreenContext::OffscreenContext() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    loop_ = std::make_unique<EventLoop>();
    WindowDescription description;
    description.title = "tovira offscreen";
    description.width = 16;
    description.height = 16;
    description.visible = false;
    auto built = GlWindow::build(description, ContextRequest{}, *loop_);
    if (!built) fatal("failed to build the offscreen context: " + built.error().description);
    window_.emplace(std::move(built).value());
    if (auto error = window_->make_current()) fatal("failed to make context current: " + error->description);
    load_gl(&GlWindow::lookup);
}

OffscreenContext::~OffscreenContext() {
    window_.reset();
    loop_.reset();
}

ColourTarget::ColourTarget(int width, int height) : width_(width), height_(height) {
    glGenRenderbuffers(1, &renderbuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        fatal("cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " framebuffer");
    }
    glViewport(0, 0, width, height);
}

ColourTarget::~ColourTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &renderbuffer_);
}

std::vector<std::uint8_t> ColourTarget::read_rgb() const {
    const auto w = static_cast<std::size_t>(width_);
    const auto h = static_cast<std::size_t>(height_);
    std::vector<std::uint8_t> bottom_up(w * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, bottom_up.data());
    std::vector<std::uint8_t> top_down(bottom_up.size());
    const std::size_t row = w * 3;
    for (std::size_t y = 0; y < h; ++y) {
        std::memcpy(&top_down[y * row], &bottom_up[(h - 1 - y) * row], row);
    }
    return top_down;
}

} // namespace tovira::tools
