// A real OpenGL 3.3 core context for the GL tests, from SDL's offscreen driver.
// The test main creates it once before any test runs; a test that cannot get one fails.
#pragma once

#include "platform/gl_window.h"

#include <cstddef>
#include <vector>

namespace tovira::test {

GlWindow& gl_window();
// The suite's one event loop, for tests that run it or build windows of their own.
EventLoop& event_loop();

// An RGBA32F framebuffer, bound while it lives, so values outside 0..1 survive.
class FloatTarget {
  public:
    FloatTarget(int width, int height);
    ~FloatTarget();
    FloatTarget(const FloatTarget&) = delete;
    FloatTarget& operator=(const FloatTarget&) = delete;

    // Row-major RGBA from the bottom row up, as GL reads them.
    std::vector<float> read() const;
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    int width_;
    int height_;
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
};

} // namespace tovira::test
