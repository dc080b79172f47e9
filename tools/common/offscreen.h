// A hidden OpenGL 3.3 core context from SDL's offscreen driver, and framebuffers of a
// chosen size to draw into and read back: no window or display needed.
#pragma once

#include "platform/event_loop.h"
#include "platform/gl_window.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tovira::tools {

// A hidden window of the given size with the program's context request, not yet current.
Result<GlWindow, PlatformError> build_hidden_window(const EventLoop& loop, const char* title, int width, int height);

class OffscreenContext {
  public:
    // Ends the program with a message when no context can be made.
    OffscreenContext();
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    EventLoop& loop() { return *loop_; }
    GlWindow& window() { return *window_; }

  private:
    std::unique_ptr<EventLoop> loop_;
    std::optional<GlWindow> window_;
};

// A framebuffer that stays bound, with the viewport set to its size, while it lives.
// RGBA8 clamps to 0..1 like a window's colour buffer; RGBA32F keeps any value.
class RenderTarget {
  public:
    enum class Format { Rgba8, Rgba32f };

    RenderTarget(int width, int height, Format format = Format::Rgba8);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // RGB bytes, top row first, as images store them.
    std::vector<std::uint8_t> read_rgb() const;
    // RGBA floats from the bottom row up, as GL reads them.
    std::vector<float> read_rgba_floats() const;
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    int width_;
    int height_;
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
};

} // namespace tovira::tools
