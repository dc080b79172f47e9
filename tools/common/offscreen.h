// A hidden OpenGL 3.3 core context from SDL's offscreen driver, and a fixed-point
// colour target of a chosen size: no window or display needed.
#pragma once

#include "platform/event_loop.h"
#include "platform/gl_window.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tovira::tools {

class OffscreenContext {
  public:
    // Ends the program with a message when no context can be made.
    OffscreenContext();
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

  private:
    std::unique_ptr<EventLoop> loop_;
    std::optional<GlWindow> window_;
};

// An RGBA8 framebuffer: it clamps to 0..1 like a window's colour buffer. It stays
// bound, with the viewport set to its size, while it lives.
class ColourTarget {
  public:
    ColourTarget(int width, int height);
    ~ColourTarget();
    ColourTarget(const ColourTarget&) = delete;
    ColourTarget& operator=(const ColourTarget&) = delete;

    // RGB bytes, top row first, as images store them.
    std::vector<std::uint8_t> read_rgb() const;
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    int width_;
    int height_;
    GLuint framebuffer_ = 0;
    GLuint renderbuffer_ = 0;
};

} // namespace tovira::tools
