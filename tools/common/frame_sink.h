// Where a capture's frames go: numbered PNG files in a folder, or one YUV4MPEG2 stream.
#pragma once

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
    // Each returns an error text, or nothing on success.
    virtual std::optional<std::string> write(const Image& frame, std::int64_t index) = 0;
    virtual std::optional<std::string> finish() = 0;
};

// Frames as folder/frame_NNNNNN.png, numbered by their index in the whole timeline.
std::unique_ptr<FrameSink> png_folder_sink(const std::string& folder, std::string& error);
// One .y4m stream (4:4:4, BT.709 limited range) to a file, or to standard output for "-".
std::unique_ptr<FrameSink> y4m_sink(const std::string& path, int width, int height, int fps, std::string& error);

// Encodes one PNG file (8-bit RGB).
std::optional<std::string> write_png(const std::string& path, const Image& image);

} // namespace tovira::tools
