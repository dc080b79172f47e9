/*
 * Draws land in a texture attached to a framebuffer, and from there the pixels are copied to
 * memory or to the window. The GL binding and viewport are shared state: construction, bind() and
 * both reads leave this target bound, while show_on_window() leaves the window's framebuffer
 * bound, so call bind() before drawing into the target again. Everything here needs a current
 * context.
 */
#include "common/render_target.h"

#include "fatal.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace tovira::tools {
namespace {

GLuint generated(void (*generate)(GLsizei, GLuint*)) {
    GLuint id = 0;
    generate(1, &id);
    return id;
}

} // namespace

RenderTarget::RenderTarget(int width, int height, Format format)
    : width_(width), height_(height), texture_(generated(glGenTextures)), framebuffer_(generated(glGenFramebuffers)) {
    const bool floats = format == Format::Rgba32f;
    glBindTexture(GL_TEXTURE_2D, texture_.id());
    // The null pointer reserves storage without filling it, so the pixels are undefined until
    // something is drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, floats ? GL_RGBA32F : GL_RGBA8, width, height, 0, GL_RGBA,
                 floats ? GL_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_.id(), 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        fatal("cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " framebuffer");
    }
    glViewport(0, 0, width, height);
}

void RenderTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    glViewport(0, 0, width_, height_);
}

void RenderTarget::show_on_window(int width, int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The two rectangles may differ in shape, in which case the picture is distorted, not
    // letterboxed.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

std::vector<std::uint8_t> RenderTarget::read_rgb() const {
    bind();
    const auto w = static_cast<std::size_t>(width_);
    const auto h = static_cast<std::size_t>(height_);
    std::vector<std::uint8_t> bottom_up(w * h * 3);
    // The default alignment of 4 pads rows: at width 5 a row of 15 bytes would take 16, and the
    // read would run past the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, bottom_up.data());
    std::vector<std::uint8_t> top_down(bottom_up.size());
    const std::size_t row = w * 3;
    for (std::size_t y = 0; y < h; ++y) {
        // Turns the rows over: with h = 3, row 0 of the result comes from row 2 of the read.
        std::memcpy(&top_down[y * row], &bottom_up[(h - 1 - y) * row], row);
    }
    return top_down;
}

std::vector<float> RenderTarget::read_rgba_floats() const {
    bind();
    std::vector<float> pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    glFinish();
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_FLOAT, pixels.data());
    return pixels;
}

int largest_target_side() {
    GLint texture = 0;
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // A texture may be allowed to be larger than the viewport, and GL silently clamps a viewport
    // that is too big, so the smallest limit counts.
    return std::min({texture, viewport[0], viewport[1]});
}

} // namespace tovira::tools
