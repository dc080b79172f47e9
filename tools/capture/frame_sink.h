// Where a capture's frames go: numbered PNG files in a folder, or one YUV4MPEG2 stream.
#pragma once

#include "common/image.h"
#include "common/status.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tovira::tools {

class FrameSink {
  public:
    virtual ~FrameSink() = default;
    virtual Status write(const Image& frame, std::int64_t index) = 0;
    virtual Status finish() = 0;
};

// Frames as folder/frame_NNNNNN.png, numbered by their index in the whole timeline.
Result<std::unique_ptr<FrameSink>, std::string> png_folder_sink(const std::string& folder);
// One .y4m stream (4:4:4, BT.709 limited range) to a file, or to standard output for "-".
Result<std::unique_ptr<FrameSink>, std::string> y4m_sink(const std::string& path, int width, int height, int fps);

// Encodes one PNG file (8-bit RGB).
Status write_png(const std::string& path, const Image& image);

} // namespace tovira::tools
