// Where a capture's frames go: numbered PNG files in a folder, or one YUV4MPEG2 stream.
// Encoding and writing are apart, so frames can be encoded side by side and written in order.
#pragma once

#include "capture/png_encoding.h"
#include "common/image.h"
#include "common/status.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tovira::tools {

class FrameSink {
  public:
    virtual ~FrameSink() = default;
    // The bytes this sink writes for a frame; safe on several threads at once.
    virtual Result<std::vector<std::uint8_t>, std::string> encode(const Image& frame) const = 0;
    // Called from one thread, in frame order.
    virtual Status write(const std::vector<std::uint8_t>& encoded, std::int64_t index) = 0;
    virtual Status finish() = 0;
};

// Frames as folder/frame_NNNNNN.png, numbered by their index in the whole timeline.
Result<std::unique_ptr<FrameSink>, std::string> png_folder_sink(const std::string& folder, PngCompression compression);
// One .y4m stream (4:4:4, BT.709 limited range) to a file, or to standard output for "-".
Result<std::unique_ptr<FrameSink>, std::string> y4m_sink(const std::string& path, int width, int height, int fps);
// Frames taken and dropped: --null with --supersample, whose filter is part of a frame's work.
std::unique_ptr<FrameSink> discarding_sink();

} // namespace tovira::tools
