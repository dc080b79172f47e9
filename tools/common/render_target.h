// Framebuffers of a chosen size to draw into and read back.
#pragma once

#include "platform/gl.h"

#include <cstdint>
#include <vector>

namespace tovira::tools {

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
