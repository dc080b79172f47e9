// A real OpenGL 3.3 core context for the GL tests, from SDL's offscreen driver.
// The test main creates it once before any test runs; a test that cannot get one fails.
#pragma once

#include "common/offscreen_context.h"
#include "common/render_target.h"

#include <vector>

namespace tovira::test {

GlWindow& gl_window();
// The suite's one event loop, for tests that run it or build windows of their own.
EventLoop& event_loop();

// An RGBA32F framebuffer, so values outside 0..1 survive.
class FloatTarget : public tools::RenderTarget {
  public:
    FloatTarget(int width, int height) : RenderTarget(width, height, Format::Rgba32f) {}
    // Row-major RGBA from the bottom row up, as GL reads them.
    std::vector<float> read() const { return read_rgba_floats(); }
};

} // namespace tovira::test
