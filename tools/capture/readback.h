// Asynchronous readback of the bound framebuffer through a small ring of pixel buffer
// objects: frame i is copied out while the GPU already draws frame i+1.
#pragma once

#include "common/offscreen_gl_owners.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace tovira::tools {

// A frame as GL returns it: RGBA bytes, bottom row first.
struct RawFrame {
    std::int64_t index = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

class Readback {
  public:
    Readback(int width, int height);

    // Starts reading the bound framebuffer as frame `index`, then hands back the frame
    // before it once that one is complete, if there is one.
    std::optional<RawFrame> start(std::int64_t index);
    // The oldest frame still being read, waited for; nothing when none is left.
    std::optional<RawFrame> finish_oldest();

  private:
    struct Pending {
        std::int64_t index;
        std::size_t buffer;
        Fence fence;
    };

    int width_;
    int height_;
    std::size_t bytes_;
    std::vector<Buffer> buffers_;
    std::deque<Pending> pending_;
    std::size_t next_buffer_ = 0;
};

} // namespace tovira::tools
