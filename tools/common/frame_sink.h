// Where a capture's frames go: numbered PNG files in a folder, or one YUV4MPEG2 stream.
// Encoding and writing are apart, so frames can be encoded side by side and written in order.
#pragma once

#include "result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tovira::tools {

struct Image {
    int width;
    int height;
    std::vector<std::uint8_t> rgb; // top row first
};

class FrameSink {
  public:
    virtual ~FrameSink() = default;
    // The bytes this sink writes for a frame; safe on several threads at once.
    virtual Result<std::vector<std::uint8_t>, std::string> encode(const Image& frame) const = 0;
    // Each returns an error text, or nothing on success. Called from one thread, in frame order.
    virtual std::optional<std::string> write(const std::vector<std::uint8_t>& encoded, std::int64_t index) = 0;
    virtual std::optional<std::string> finish() = 0;
};

// Frames as folder/frame_NNNNNN.png, numbered by their index in the whole timeline.
std::unique_ptr<FrameSink> png_folder_sink(const std::string& folder, std::string& error);
// One .y4m stream (4:4:4, BT.709 limited range) to a file, or to standard output for "-".
std::unique_ptr<FrameSink> y4m_sink(const std::string& path, int width, int height, int fps, std::string& error);

} // namespace tovira::tools
