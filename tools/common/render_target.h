// A framebuffer of a chosen size to draw into and read back, with no window.
#pragma once

#include "common/offscreen_gl_owners.h"

#include <cstdint>
#include <vector>

namespace tovira::tools {

// Binds itself, with the viewport set to its size, when made, when drawn into (bind)
// and when read, so another target made or dropped in between cannot take its draws.
// RGBA8 clamps to 0..1 like a window's colour buffer; RGBA32F keeps any value.
class RenderTarget {
  public:
    enum class Format { Rgba8, Rgba32f };

    RenderTarget(int width, int height, Format format = Format::Rgba8);

    void bind() const;
    // Its picture stretched over the window's framebuffer (0) at `width` x `height`,
    // filtered; leaves that framebuffer bound with the viewport covering it.
    void show_on_window(int width, int height) const;
    // RGB bytes, top row first, as images store them.
    std::vector<std::uint8_t> read_rgb() const;
    // RGBA floats from the bottom row up, as GL reads them.
    std::vector<float> read_rgba_floats() const;
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    int width_;
    int height_;
    // The framebuffer goes first: it refers to the texture.
    Texture texture_;
    Framebuffer framebuffer_;
};

// The largest width or height a target can have in the current context.
int largest_target_side();

} // namespace tovira::tools
